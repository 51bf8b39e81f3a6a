/*
 * Decides from a name's ending whether a file is listed, which format it has and which extension a
 * new name gets. One constant table, walked from the top, answers this, except under Mp3Only,
 * which tests for ".mp3" without it. No file is opened, so content plays no part.
 */
#include "core/listing/filekinds.h"

#include <strings.h>

using namespace Qt::StringLiterals;

namespace {

constexpr AudioExtension extensionTable[] = {
    {"mp3"_L1, AudioFormat::Mpeg},      {"mp2"_L1, AudioFormat::Mpeg},
    {"flac"_L1, AudioFormat::Flac},     {"ogg"_L1, AudioFormat::Ogg},
    {"oga"_L1, AudioFormat::Ogg},       {"opus"_L1, AudioFormat::Opus},
    {"spx"_L1, AudioFormat::Speex},     {"m4a"_L1, AudioFormat::Mp4},
    {"m4b"_L1, AudioFormat::Mp4},       {"m4p"_L1, AudioFormat::Mp4},
    {"m4r"_L1, AudioFormat::Mp4},       {"mp4"_L1, AudioFormat::Mp4},
    {"wma"_L1, AudioFormat::Asf},       {"asf"_L1, AudioFormat::Asf},
    {"wav"_L1, AudioFormat::Wav},       {"aif"_L1, AudioFormat::Aiff},
    {"aiff"_L1, AudioFormat::Aiff},     {"aifc"_L1, AudioFormat::Aiff},
    {"afc"_L1, AudioFormat::Aiff},      {"ape"_L1, AudioFormat::Ape},
    {"wv"_L1, AudioFormat::WavPack},    {"mpc"_L1, AudioFormat::Musepack},
    {"tta"_L1, AudioFormat::TrueAudio},
};

// The table's entry whose extension ends name after a dot, in any letter case. A plain
// walk: 23 short compares per name cost less than hashing it, and the listing asks this
// of every entry of a folder of 100,000 files.
const AudioExtension *entryOf(QByteArrayView name)
{
    // The last dot counts: "a.flac.mp3" gives "mp3", while "song." gives an empty extension, which
    // matches no entry.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return nullptr;
    const QByteArrayView extension = name.sliced(dot + 1);
    for (const AudioExtension &entry : extensionTable) {
        // The sizes must agree first: strncasecmp stops after extension.size() bytes, so "mp"
        // would otherwise match "mp3".
        if (extension.size() == entry.extension.size() &&
            strncasecmp(extension.data(), entry.extension.data(), size_t(extension.size())) == 0)
            return &entry;
    }
    return nullptr;
}

bool hasMp3Extension(QByteArrayView name)
{
    // The size test keeps the pointer inside the name; ".mp3" alone, at exactly 4 bytes, passes.
    return name.size() >= 4 && strncasecmp(name.data() + name.size() - 4, ".mp3", 4) == 0;
}

} // namespace

std::span<const AudioExtension> audioExtensions()
{
    // The span points into the static table, so it stays valid while the program runs.
    return extensionTable;
}

std::optional<AudioFormat> audioFormatOfName(QByteArrayView name)
{
    const AudioExtension *entry = entryOf(name);
    return entry ? std::optional(entry->format) : std::nullopt;
}

bool isListedName(QByteArrayView name, FileKinds kinds)
{
    return kinds == FileKinds::Mp3Only ? hasMp3Extension(name) : entryOf(name) != nullptr;
}

QString listedExtension(QStringView name, FileKinds kinds)
{
    // Walks the table as entryOf does, but over UTF-16 text instead of bytes; both must split at
    // the last dot to agree.
    if (kinds == FileKinds::Audio) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0) {
            const QStringView extension = name.sliced(dot + 1);
            for (const AudioExtension &entry : extensionTable) {
                if (extension.compare(entry.extension, Qt::CaseInsensitive) == 0)
                    return u'.' + QString(entry.extension);
            }
        }
    }
    return u".mp3"_s;
}
