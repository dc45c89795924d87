#pragma once
// The lasting notice at the top of the main panel while the engine folder
// holds no engine that can run: it names the folder and what is missing,
// says what to do, and offers to take in a release the user unpacked. It
// stays until a check passes; showing or hiding it is the only change.

#include "engine/engine_check.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace ostrafen {

class ModernButton;
class RingFrame;

namespace texts {
inline const QString MOTOR_KLASORU_SEC = QStringLiteral("Motor klasörünü seç…");
inline const QString MOTOR_ALINIYOR = QStringLiteral("Motor alınıyor…");
inline const QString MOTOR_UYARI_IKON = QStringLiteral("⚠");
// The notice's lines: %1 the problems, "; "-joined.
inline const QString MOTOR_EKSIKLER = QStringLiteral("Eksik ya da hatalı: %1.");
} // namespace texts

class EngineNotice : public QWidget {
    Q_OBJECT
public:
    // `choose` runs when the user presses "Motor klasörünü seç…".
    EngineNotice(QWidget* parent, std::function<void()> choose);

    // Shown while `kontrol` is not ready, with its folder and problems.
    void show_result(const MotorKontrolu& kontrol);
    // While an import runs the button says so and takes no press.
    void set_busy(bool busy);

    QString title_text() const;
    QString detail_text() const;
    QString advice_text() const;

    ModernButton* _sec_btn = nullptr;

private:
    RingFrame* _frame = nullptr;
    QLabel* _title = nullptr;
    QLabel* _detail = nullptr;
    QLabel* _advice = nullptr;
};

} // namespace ostrafen
