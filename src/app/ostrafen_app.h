#pragma once
#include <QObject>

class QWidget;

namespace ostrafen {

// The hub the user sees: owns the window's content and wires the cards to
// the engine objects.
class OstrafenApp : public QObject {
    Q_OBJECT
public:
    explicit OstrafenApp(QWidget* root);

    QWidget* root() const { return _root; }

private:
    QWidget* _root;
};

} // namespace ostrafen
