#pragma once
// Turns the engine's console output, as it arrives in pieces of any size,
// into the lines the log shows: a line ends at LF, CR LF or a lone CR; the
// bytes are Turkish code page 1254; each line is stripped of white space at
// both ends and blank lines are dropped.

#include <QByteArray>
#include <QStringList>

namespace ostrafen {

class LineSplitter {
public:
    // The lines completed by `bytes`, in order. A CR at the end of `bytes`
    // completes its line at once; an LF at the start of the next piece is
    // then taken as the rest of that CR LF, not as an empty line.
    QStringList feed(const QByteArray& bytes);

    // At the end of the stream: the last line if it had no line end.
    QStringList finish();

    // Every line of a whole stream, as feed() and finish() give them.
    static QStringList split_all(const QByteArray& bytes);

private:
    void _complete(QStringList& out);

    QByteArray _partial; // bytes of the line not yet ended
    bool _after_cr = false;
};

} // namespace ostrafen
