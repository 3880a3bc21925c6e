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
    CSharedVector(const CSharedVector& other) : list_(other.list_), view_(other.view_) {}
    CSharedVector(CSharedVector&& other) noexcept : list_(std::move(other.list_)), view_(other.view_)
    {
        other.view_ = &empty_;
    }
    CSharedVector& operator=(const CSharedVector& other)
    {
        list_ = other.list_;
        view_ = other.view_;
        return *this;
    }
    CSharedVector& operator=(CSharedVector&& other) noexcept
    {
        if (this != &other) {
            list_ = std::move(other.list_);
            view_ = other.view_;
            other.view_ = &empty_;
        }
        return *this;
    }
    ~CSharedVector() = default;
    CSharedVector(std::initializer_list<T> list) : CSharedVector(std::vector<T>(list)) {}
    CSharedVector& operator=(std::vector<T> list)
    {
        assign(std::move(list));
        return *this;
    }
    CSharedVector& operator=(std::initializer_list<T> list) { return *this = std::vector<T>(list); }

    // The list to read. Readers sit in the collision sweeps' inner loops: one plain pointer
    // away, so an unoptimised build reads as fast as from the list itself.
    [[gnu::always_inline]] const std::vector<T>& get() const { return *view_; }
    operator const std::vector<T>&() const { return get(); }

    // The list to write: this copy's own from here on.
    std::vector<T>& edit()
    {
        if (!list_)
            list_ = std::make_shared<std::vector<T>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<T>>(*list_);
        view_ = list_.get();
        return *list_;
    }

    // Whether this and `other` read the very same list (not merely equal ones).
    bool shares(const CSharedVector& other) const { return list_ != nullptr && list_ == other.list_; }

    [[gnu::always_inline]] size_type size() const { return get().size(); }
    [[gnu::always_inline]] bool empty() const { return get().empty(); }
    [[gnu::always_inline]] const T& operator[](size_type i) const { return get()[i]; }
    const T& at(size_type i) const { return get().at(i); }
    [[gnu::always_inline]] const T& front() const { return get().front(); }
    [[gnu::always_inline]] const T& back() const { return get().back(); }
    [[gnu::always_inline]] const T* data() const { return get().data(); }
    [[gnu::always_inline]] const_iterator begin() const { return get().begin(); }
    [[gnu::always_inline]] const_iterator end() const { return get().end(); }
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
    void clear()
    {
        list_.reset();
        view_ = &empty_;
    }

    friend bool operator==(const CSharedVector& a, const CSharedVector& b)
    {
        return a.view_ == b.view_ || a.get() == b.get();
    }
    friend bool operator==(const CSharedVector& a, const std::vector<T>& b) { return a.get() == b; }

private:
    void assign(std::vector<T>&& list)
    {
        if (list.empty() && list.capacity() == 0) {
            clear();
        } else {
            list_ = std::make_shared<std::vector<T>>(std::move(list));
            view_ = list_.get();
        }
    }

    static inline const std::vector<T> empty_{};
    std::shared_ptr<std::vector<T>> list_;
    const std::vector<T>* view_ = &empty_;              // *list_, or empty_ without one
};
