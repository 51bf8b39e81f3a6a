#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Why something the core tried did not work: the system's error number where the system
// refused, and the reason as the user reads it (the system's own text in the user's
// language, or one of the program's texts). The platform layer knows none of the program's
// texts: where it refuses something itself it leaves the reason empty and names the
// refusal by a code of its own, which the layer above words.
struct Failure {
    int systemError = 0; // errno; 0 when the refusal is the program's own
    QString reason;
    int refusal = 0; // the platform's own refusal (platform::Refusal); 0 for none

    // The reason for a system error number: the program's own text for the common ones,
    // the system's text otherwise (systemerrors.h).
    static Failure fromErrno(int error);
};

// The core's one way to report a failure: a value or the Failure that stopped it. Callers
// that can go on look at it; a command that cannot turns it into a KolvaneError for the
// standard error box.
template <typename T> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const Failure &failure() const { return std::get<1>(m_state); }
    // The value, or the given one where something failed.
    T valueOr(T otherwise) && { return ok() ? std::get<0>(std::move(m_state)) : otherwise; }

private:
    std::variant<T, Failure> m_state;
};

template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }
    const Failure &failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};
