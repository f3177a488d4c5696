#pragma once

#include "ui_FormMiniMapOptions.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;
class RInterface;
class RMiniMap;

// Edits the mini-map options of one display profile in place, announcing each change with miniMapUpdated() so that
// the editors using the profile follow at once; Cancel puts back what the profile had when the form opened. Shown
// as a pop-up (a click elsewhere applies it) or modally. Main thread only.
class TFormMiniMapOptions : public QDialog, public Ui_FormMiniMapOptions
{
    Q_OBJECT

public:
    explicit TFormMiniMapOptions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TFormMiniMapOptions() override;

    // Placed above the button, at the global point, or centred on the screen; modal unless popup is set. 1.
    int Display(RInterface* profile, QToolButton* button, const QPoint* point, int popup, int fixedWidth,
                RMiniMap* miniMap);
    void Setup(RInterface* profile, int popup, int fixedWidth, RMiniMap* miniMap);

    RInterface* GetProfile() const { return fProfile; }
    int IsPopup() const { return fPopup; }
    QPushButton* OkButton() const { return fOkButton; }
    QPushButton* CancelButton() const { return fCancelButton; }
    QPushButton* HelpButton() const { return fHelpButton; }
    // The slider value as its tool tip shows it: brightness and contrast as a percentage of 255.
    static QString SliderTip(const QSlider* slider, const QSlider* zoom);

public slots:
    void accept() override;
    void reject() override;

signals:
    void miniMapUpdated();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // 1 and the value in *value when the edit holds a number of 1 or more; else the error, focus there, 0.
    int Validate(QLineEdit* edit, const char* message, int* value);
    void RecordBytesPerLine(int value);
    void UpdateColorizeStates();
    void Changed();
    void ConnectWidgets();
    void SetToolButton(QToolButton* button);

    RInterface* fProfile = nullptr;
    std::unique_ptr<RInterface> fSaved;
    int fPopup = 0;
    int fFixedWidth = 0;
    QPointer<RMiniMap> fMiniMap;
    QPointer<QToolButton> fToolButton;
    QPushButton* fOkButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QPushButton* fHelpButton = nullptr;
    bool fLoading = false;
};

// The View menu's shared instance once made; null before.
extern TFormMiniMapOptions* FormMiniMapOptions;
