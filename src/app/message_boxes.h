#pragma once
// The program's two message boxes: the yes/no question (removal, the
// finder's install offer) and the start-up error box. Both are Qt's
// QMessageBox with its standard buttons, whose texts come from Qt's Turkish
// catalogue (app/qt_translation.h), drawn in the panel's dark colours.

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace ostrafen {

// A question with the question icon and "Evet" / "Hayır"; Return gives
// the default answer (yes, or no with `default_yes` false), Escape no.
std::unique_ptr<QMessageBox> make_question_box(QWidget* parent, const QString& title, const QString& text,
                                               bool default_yes = true);

// An error with the critical icon and "Tamam".
std::unique_ptr<QMessageBox> make_error_box(QWidget* parent, const QString& title, const QString& text);

// Shows the question and waits for the answer; true for yes.
bool ask_question(QWidget* parent, const QString& title, const QString& text);
// The same with "Hayır" as the default, for a destructive step.
bool ask_question_default_no(QWidget* parent, const QString& title, const QString& text);

} // namespace ostrafen
