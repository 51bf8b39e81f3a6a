/*
 * Allocates only for non-null text, an empty one included.
 */
#include "core/listing/owntext.h"

OwnText::OwnText(QString text)
{
    if (text.isNull())
        return;
    m_shared = new Shared;
    m_shared->text = std::move(text);
}

const QString &OwnText::text() const
{
    // Static, so the returned reference outlives the call.
    static const QString none;
    return m_shared ? m_shared->text : none;
}
