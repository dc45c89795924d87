#include "app/ostrafen_app.h"

#include <QPalette>
#include <QWidget>

namespace ostrafen {

OstrafenApp::OstrafenApp(QWidget* root)
    : QObject(root)
    , _root(root)
{
    _root->setWindowTitle(QStringLiteral("Ostrafen  ·  Türkiye"));
    QPalette pal = _root->palette();
    pal.setColor(QPalette::Window, QColor(QStringLiteral("#06080C")));
    _root->setPalette(pal);
    _root->setAutoFillBackground(true);
    _root->setMinimumSize(1180, 760);
}

} // namespace ostrafen
