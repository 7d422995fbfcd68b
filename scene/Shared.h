#pragma once
// An optional value that copies of it share until one of them is changed: the copy made
// then is that one's own. Read and written as an std::optional is; the value's address,
// the same for every copy that shares it, tells a writer which nodes hold the same one.
#include <memory>
#include <utility>

namespace scene {

template <typename T>
class Shared {
public:
    Shared() = default;
    Shared(T value) : value_(std::make_shared<T>(std::move(value))) {}  // NOLINT: as optional converts
    Shared& operator=(T value) {
        value_ = std::make_shared<T>(std::move(value));
        return *this;
    }

    template <typename... Arguments>
    T& emplace(Arguments&&... arguments) {
        value_ = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        return *value_;
    }
    void reset() { value_.reset(); }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    // Changing access: the value is this one's own from here on.
    T& operator*() { return *Own(); }
    T* operator->() { return Own(); }
    // Other copies that share the value.
    bool IsShared() const { return value_ && value_.use_count() > 1; }

private:
    T* Own() {
        if (IsShared()) value_ = std::make_shared<T>(*value_);
        return value_.get();
    }

    std::shared_ptr<T> value_;
};

}  // namespace scene
