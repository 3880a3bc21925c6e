#pragma once
// Table rows for default-value tests: each row compares one member with its expected
// value and keeps both printed, so a failing row names the member and shows the values.

#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rendertest {

inline std::string show(const CVector2f& v)
{
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ')';
    return s.str();
}
inline std::string show(const CVector3f& v)
{
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}
inline std::string show(const CVector4f& v)
{
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
    return s.str();
}
inline std::string show(const CQuaternion& q)
{
    std::ostringstream s;
    s << "(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ')';
    return s.str();
}
inline std::string show(const std::string& v) { return '"' + v + '"'; }
template <class T>
std::string show(const T& v)
{
    if constexpr (requires(std::ostream& o) { o << +v; }) {
        std::ostringstream s;
        s << +v;
        return s.str();
    } else {
        return "<value>";
    }
}

struct Row {
    std::string what;
    bool ok;
    std::string detail;
};

template <class A, class B>
Row eq(std::string what, const A& actual, const B& expected)
{
    const bool ok = actual == expected;
    return {std::move(what), ok, show(actual) + ", expected " + show(expected)};
}

inline void expectrows(const std::vector<Row>& rows)
{
    for (const Row& r : rows)
        EXPECT_TRUE(r.ok) << r.what << ": " << r.detail;
}

}  // namespace rendertest
