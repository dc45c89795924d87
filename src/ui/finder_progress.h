#pragma once
// The mode finder's progress while a search runs: a bar with the step under
// way of all, an estimate of the time left, and what is being done now.

#include <QFrame>

#include <functional>

class QLabel;
class QProgressBar;

namespace ostrafen {

class WrapLabel;

class FinderProgress : public QFrame {
    Q_OBJECT
public:
    // Milliseconds on a steady clock; unset, a QElapsedTimer's.
    using Clock = std::function<qint64()>;

    FinderProgress(QWidget* parent, Clock now_ms = {});

    // A search starts: the estimate counts from now.
    void begin();
    // Step `done` of `total` is under way.
    void set_step(int done, int total);
    void set_text(const QString& text);

    QProgressBar* _bar = nullptr;
    QLabel* _step = nullptr;
    WrapLabel* _text = nullptr;

private:
    Clock _now;
    qint64 _started = 0;
};

} // namespace ostrafen
