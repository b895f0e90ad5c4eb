#include "codepage.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <array>

namespace ui {

namespace {

// Both directions built once from Qt's own Windows-1251 codec, so every byte round-trips.
struct Tables
{
    std::array<char16_t, 256> chars {};
    QHash<char16_t, char> bytes;

    Tables()
    {
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
            chars[b] = decoded.size() == 1 ? decoded.at(0).unicode() : char16_t(0xFFFD);
            bytes.insert(chars[b], byte);
        }
    }
};

const Tables &tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

char16_t CharOf(unsigned char byte)
{
    return tables().chars[byte];
}

QString ToDisplay(std::string_view bytes)
{
    const auto &chars = tables().chars;
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(chars[static_cast<unsigned char>(c)]);
    return text;
}

std::string FromUser(const QString &text)
{
    const auto &bytes = tables().bytes;
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text)
        result += bytes.value(c.unicode(), '?');
    return result;
}

QString PathToDisplay(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromUser(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace ui
