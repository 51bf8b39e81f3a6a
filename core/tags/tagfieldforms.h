#pragma once

#include <QString>

// How a name shows the tag fields that come in several written forms.

// A track or disc number: "3/12" gives "03", "7/100" gives "007", "5" gives "05". The
// number is zero-padded to two digits, or to the digits of the total where that is wider.
// A number that is not plain digits ("A1", "IV") is kept as written; "" and "/12" give "".
QString numberField(const QString &text);

// The four-digit year of a date: "1999-05-01", "1999", "01.05.1999" and "1999-05-01T10:00"
// give "1999". Text without a four-digit year is kept as written.
QString yearField(const QString &text);

// The genre's name: ID3v1 genre numbers ("17") and the ID3v2 forms "(17)", "(17)Rock & Roll",
// "(RX)", "(CR)" give the name; a name is kept as written. A number without a name (255, the
// ID3v1 "none") gives "".
QString genreField(const QString &text);
