#pragma once
// The watchdog's interval box: a spin box that takes digits only and, once
// an edit is finished (Return, focus out), shows the interval in use — the
// one a switch-on takes from its text: below 3 becomes 3, nothing becomes 5.
// The arrows step a number within 3..120. Every write of its text — each
// edit, each arrow click, each programmatic write, even one that leaves the
// text as it was — is reported through `written`, so the owner can save it
// at once.

#include <QAbstractSpinBox>
#include <QValidator>
#include <QString>

namespace ostrafen {

class IntervalBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr int ARROW_MIN = 3;
    static constexpr int ARROW_MAX = 120;
    static constexpr int WIDTH_CHARS = 6;

    // Starts with `initial`, which is not reported as a write.
    IntervalBox(QWidget* parent, const QString& initial);

    QString metin() const;
    // Writes `text` and reports it, whether or not it differs.
    void set_metin(const QString& text);
    // The interval in use for `text`, in decimal: what the box shows once
    // an edit is finished and what is saved.
    static QString kullanilan(const QString& text);
    // Shows the interval in use now, ending an edit; a write when it changes
    // the text.
    void commit();

    // What an arrow click (steps = +1 or -1) makes of `text`. The arrows
    // start from the interval the watchdog would take from the text (one
    // that is not a whole number counts as 5, a number below 3 as 3),
    // brought into 3..120, and step within that range: "abc" goes up to 6,
    // "500" down to 119, "120" stays 120 going up.
    static QString adim_sonucu(const QString& text, int steps);

    void stepBy(int steps) override;
    // Digits only; fewer than the smallest interval may stand while typing.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

Q_SIGNALS:
    void written(const QString& text);

protected:
    // Both arrows always act, as every click is a write.
    StepEnabled stepEnabled() const override;

private:
    void _write(const QString& text);

    bool _writing = false;
};

} // namespace ostrafen
