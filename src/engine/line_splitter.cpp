#include "engine/line_splitter.h"

#include "platform/codepage1254.h"

namespace ostrafen {

void LineSplitter::_complete(QStringList& out)
{
    // The code page has one byte per character, so a line can be cut out of
    // the bytes before decoding.
    const QString line = cp1254_decode(_partial).trimmed();
    _partial.clear();
    if (!line.isEmpty())
        out << line;
}

QStringList LineSplitter::feed(const QByteArray& bytes)
{
    QStringList out;
    for (const char c : bytes) {
        const bool lf_of_crlf = _after_cr && c == '\n';
        _after_cr = false;
        if (lf_of_crlf)
            continue;
        if (c == '\r') {
            _after_cr = true;
            _complete(out);
        } else if (c == '\n') {
            _complete(out);
        } else {
            _partial.append(c);
        }
    }
    return out;
}

QStringList LineSplitter::finish()
{
    QStringList out;
    _after_cr = false;
    if (!_partial.isEmpty())
        _complete(out);
    return out;
}

QStringList LineSplitter::split_all(const QByteArray& bytes)
{
    LineSplitter s;
    QStringList out = s.feed(bytes);
    out += s.finish();
    return out;
}

} // namespace ostrafen
