/*
 * Builds the message boxes and runs the questions. Both box makers go through make_box(), which
 * applies the dark look, and then set their own default and escape buttons. The two ask functions
 * show a question box and turn its answer into a bool.
 */
#include "app/message_boxes.h"

#include "ui/kit/palette.h"

#include <QMessageBox>
#include <QPalette>

namespace ostrafen {

namespace {

QPalette dark_palette()
{
    // setColor() without a colour group sets the active, inactive and disabled groups alike, so
    // the box looks the same when it loses the focus.
    QPalette pal;
    pal.setColor(QPalette::Window, C::bg2);
    pal.setColor(QPalette::WindowText, C::txt_hi);
    pal.setColor(QPalette::Base, C::bg0);
    pal.setColor(QPalette::Text, C::txt_hi);
    pal.setColor(QPalette::Button, C::bg3);
    pal.setColor(QPalette::ButtonText, C::txt_hi);
    pal.setColor(QPalette::Highlight, C::cyan_dark);
    pal.setColor(QPalette::HighlightedText, C::cyan);
    pal.setColor(QPalette::Light, C::border2);
    pal.setColor(QPalette::Midlight, C::border2);
    pal.setColor(QPalette::Mid, C::border);
    pal.setColor(QPalette::Dark, C::bg1);
    pal.setColor(QPalette::Shadow, C::bg0);
    return pal;
}

// Buttons drawn by the native Windows style ignore the palette; a style
// sheet reaches them on every platform.
QString box_style_sheet()
{
    using C::css;
    // %2 stands twice on purpose: arg() fills each place with the same number, so labels and
    // buttons share one text colour.
    return QStringLiteral("QMessageBox { background-color: %1; }"
                          "QMessageBox QLabel { color: %2; background: transparent; }"
                          "QMessageBox QPushButton { background-color: %3; color: %2; border: 1px solid %4;"
                          " padding: 5px 16px; min-width: 64px; }"
                          "QMessageBox QPushButton:hover { background-color: %5; }"
                          "QMessageBox QPushButton:focus { border: 1px solid %6; }")
        .arg(css(C::bg2), css(C::txt_hi), css(C::bg3), css(C::border2), css(C::bg4), css(C::cyan));
}

// The caller owns the box through the unique_ptr although it also has a Qt parent. It must be
// released before the parent is destroyed, or it would be deleted twice.
std::unique_ptr<QMessageBox> make_box(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                      const QString& text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    box->setPalette(dark_palette());
    box->setStyleSheet(box_style_sheet());
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> make_question_box(QWidget* parent, const QString& title, const QString& text,
                                               bool default_yes)
{
    auto box = make_box(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(default_yes ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box by its title bar counts as the escape button too, so it also answers no.
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> make_error_box(QWidget* parent, const QString& title, const QString& text)
{
    auto box = make_box(QMessageBox::Critical, parent, title, text, QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

bool ask_question(QWidget* parent, const QString& title, const QString& text)
{
    // exec() blocks in its own event loop, so timers and other events still run meanwhile. The
    // temporary box lives until the comparison is done.
    return make_question_box(parent, title, text)->exec() == QMessageBox::Yes;
}

bool ask_question_default_no(QWidget* parent, const QString& title, const QString& text)
{
    // Same flow, but a stray Return key answers no.
    return make_question_box(parent, title, text, false)->exec() == QMessageBox::Yes;
}

} // namespace ostrafen
