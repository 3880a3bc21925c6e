#pragma once
// Fields of the node names of the attachment and placement files, and the template a
// node names.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The text between the `n`-th and the next '-' (counted from 0 at the first '-'), or to the
// end of the name; none when the name has fewer '-'.
inline std::optional<std::string_view> namefield(std::string_view name, int n)
{
    std::size_t at = name.find('-');
    for (int i = 0; i < n && at != std::string_view::npos; ++i)
        at = name.find('-', at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = name.substr(at + 1);
    return rest.substr(0, rest.find('-'));
}

// The index of the template a node names: "NULL" the first one, else the first of that
// name. None when there is no such template.
template <class T>
std::optional<std::size_t> findtemplateindex(const std::vector<T>& templates, std::optional<std::string_view> name)
{
    if (!name || templates.empty())
        return std::nullopt;
    if (*name == "NULL")
        return 0;
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (templates[i].name == *name)
            return i;
    return std::nullopt;
}
