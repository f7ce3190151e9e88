// Errors as values. A function that can fail returns a CStatus, or a CResult when it also yields something:
//
//     CResult<TBytes> bytes = ReadFile(path);
//     if (!bytes)
//         return bytes.Error();

#pragma once

#include <optional>
#include <string>
#include <utility>

namespace notavio {

struct TError {
    std::string message;    // a sentence for the user
    bool cancelled = false; // the user asked for it, so there is nothing to report

    static TError Cancelled() { return {"Cancelled.", true}; }
};

// Success (`return {};`) or an error.
class [[nodiscard]] CStatus {
public:
    CStatus() = default;
    CStatus(TError error) : m_error(std::move(error)) {}

    explicit operator bool() const { return !m_error; }
    const TError& Error() const { return m_error.value(); }

private:
    std::optional<TError> m_error;
};

// A value or an error.
template <class T>
class [[nodiscard]] CResult {
public:
    CResult(T value) : m_value(std::move(value)) {}
    CResult(TError error) : m_error(std::move(error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    const TError& Error() const { return m_error; }

    T& operator*() & { return m_value.value(); }
    const T& operator*() const& { return m_value.value(); }
    T&& operator*() && { return std::move(m_value).value(); }
    T* operator->() { return &m_value.value(); }
    const T* operator->() const { return &m_value.value(); }

private:
    std::optional<T> m_value;
    TError m_error;
};

} // namespace notavio
