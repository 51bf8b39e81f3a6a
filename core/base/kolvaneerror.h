#pragma once

#include <QString>

#include <exception>

// An error a command cannot recover from, for the standard error box. The message is meant
// for the user as it stands.
class KolvaneError : public std::exception {
public:
    explicit KolvaneError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
