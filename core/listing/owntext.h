#pragma once

#include <QSharedData>
#include <QString>

// The shown text a listed file keeps of its own (listedfile.h), behind one pointer: nearly
// every file keeps none, and a QString in each of a million files would take 24 bytes where
// this takes 8. Copies share the one text.
class OwnText {
public:
    OwnText() = default;
    // A null text keeps none. Not explicit: a file is written as its name and its text.
    OwnText(QString text);

    bool isNull() const { return !m_shared; }
    // The text, null where none is kept.
    const QString &text() const;

    bool operator==(const OwnText &other) const { return text() == other.text(); }

private:
    struct Shared : QSharedData {
        QString text;
    };
    QExplicitlySharedDataPointer<Shared> m_shared;
};
