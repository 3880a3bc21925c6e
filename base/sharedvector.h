#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A list its copies share until one of them writes: copying hands over a reference, and the
// first write through a copy gives that copy a list of its own first. It holds what a
// character's copies read every frame and never change in play (its motions' keys, its skin's
// bind pose), so a crowd made from one template reads one list from the cache, not one each.
// Reading never unshares; every write goes through edit() or the writers below.
template <class T>
class CSharedVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    CSharedVector() = default;
    CSharedVector(std::vector<T> list) { assign(std::move(list)); }
    CSharedVector(std::initializer_list<T> list) : CSharedVector(std::vector<T>(list)) {}
    CSharedVector& operator=(std::vector<T> list)
    {
        assign(std::move(list));
        return *this;
    }
    CSharedVector& operator=(std::initializer_list<T> list) { return *this = std::vector<T>(list); }

    // The list to read.
    const std::vector<T>& get() const { return list_ ? *list_ : empty_; }
    operator const std::vector<T>&() const { return get(); }

    // The list to write: this copy's own from here on.
    std::vector<T>& edit()
    {
        if (!list_)
            list_ = std::make_shared<std::vector<T>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<T>>(*list_);
        return *list_;
    }

    // Whether this and `other` read the very same list (not merely equal ones).
    bool shares(const CSharedVector& other) const { return list_ != nullptr && list_ == other.list_; }

    size_type size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const T& operator[](size_type i) const { return get()[i]; }
    const T& at(size_type i) const { return get().at(i); }
    const T& front() const { return get().front(); }
    const T& back() const { return get().back(); }
    const T* data() const { return get().data(); }
    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    const_reverse_iterator rbegin() const { return get().rbegin(); }
    const_reverse_iterator rend() const { return get().rend(); }

    void push_back(const T& value) { edit().push_back(value); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        return edit().emplace_back(std::forward<Args>(args)...);
    }
    void reserve(size_type n) { edit().reserve(n); }
    void resize(size_type n) { edit().resize(n); }
    void clear() { list_.reset(); }

    friend bool operator==(const CSharedVector& a, const CSharedVector& b)
    {
        return a.list_ == b.list_ || a.get() == b.get();
    }
    friend bool operator==(const CSharedVector& a, const std::vector<T>& b) { return a.get() == b; }

private:
    void assign(std::vector<T>&& list)
    {
        if (list.empty() && list.capacity() == 0)
            list_.reset();
        else
            list_ = std::make_shared<std::vector<T>>(std::move(list));
    }

    static inline const std::vector<T> empty_{};
    std::shared_ptr<std::vector<T>> list_;
};
