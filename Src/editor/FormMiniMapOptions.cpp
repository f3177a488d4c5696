#include "FormMiniMapOptions.h"

#include "RHelp.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RMiniMap.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

TFormMiniMapOptions* FormMiniMapOptions = nullptr;

namespace {

// Colour schemes of the combo's entries, first to last.
constexpr int kSchemes[6] = {1, 2, 3, 4, 5, -1};

int SchemeToIndex(int scheme)
{
    if (scheme == -1)
        return 5;
    return scheme >= 1 && scheme <= 5 ? scheme - 1 : -1;
}

} // namespace

TFormMiniMapOptions::TFormMiniMapOptions(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    installEventFilter(this);
    fSaved = std::make_unique<RInterface>();
    fOkButton = new QPushButton(QStringLiteral("&OK"), this);
    fCancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    fHelpButton = new QPushButton(QStringLiteral("&Help"), this);
    // OK goes through accept(), which may keep the form open.
    disconnect(ButtonBox, &QDialogButtonBox::accepted, nullptr, nullptr);
    disconnect(ButtonBox, &QDialogButtonBox::rejected, nullptr, nullptr);
    ButtonBox->addButton(fOkButton, QDialogButtonBox::AcceptRole);
    ButtonBox->addButton(fCancelButton, QDialogButtonBox::RejectRole);
    ButtonBox->addButton(fHelpButton, QDialogButtonBox::HelpRole);
    fOkButton->setDefault(true);
    ConnectWidgets();
}

TFormMiniMapOptions::~TFormMiniMapOptions()
{
    if (FormMiniMapOptions == this)
        FormMiniMapOptions = nullptr;
}

QString TFormMiniMapOptions::SliderTip(const QSlider* slider, const QSlider* zoom)
{
    if (slider == zoom)
        return QString::number(slider->value());
    return QString::number(slider->value() * 100 / 255) + QStringLiteral("%");
}

void TFormMiniMapOptions::ConnectWidgets()
{
    for (QSlider* slider : {SliderBrightness, SliderContrast, SliderZoom})
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (slider->isSliderDown())
                QToolTip::showText(QCursor::pos(), SliderTip(slider, SliderZoom), slider);
            slider->setToolTip(SliderTip(slider, SliderZoom));
        });
    connect(SliderBrightness, &QSlider::valueChanged, this, [this](int value) {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapBrightness = value;
        Changed();
    });
    connect(SliderContrast, &QSlider::valueChanged, this, [this](int value) {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapContrast = value;
        Changed();
    });
    connect(SliderZoom, &QSlider::valueChanged, this, [this](int value) {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapZoom = value;
        if (fProfile->IsHexInterface()) {
            if (fFixedWidth) {
                fProfile->CalculateMiniMapBytesPerLine();
                Setup(fProfile, fPopup, fFixedWidth, fMiniMap);
            } else {
                fProfile->fMiniMapWidth = value * fProfile->fMiniMapBytesPerLine + RInterface::GetMiniMapMargin();
            }
        }
        Changed();
    });
    connect(ComboPosition, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapPosition = index;
        Changed();
    });
    connect(CheckColorize, &QCheckBox::clicked, this, [this](bool checked) {
        if (!fProfile)
            return;
        fProfile->fMiniMapColorize = checked ? 1 : 0;
        UpdateColorizeStates();
        Changed();
    });
    connect(ComboColorize, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapColorizeMode = index >= 0 && index < 6 ? kSchemes[index] : 0;
        UpdateColorizeStates();
        Changed();
    });
    connect(ColorPickerStart, &RColorPicker::ColorChanged, this, [this] {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapStartColor = int(ColorPickerStart->GetColor());
        Changed();
    });
    connect(ColorPickerEnd, &RColorPicker::ColorChanged, this, [this] {
        if (fLoading || !fProfile)
            return;
        fProfile->fMiniMapEndColor = int(ColorPickerEnd->GetColor());
        Changed();
    });
    connect(CheckHighlightStruct, &QCheckBox::clicked, this, [this](bool checked) {
        if (!fProfile)
            return;
        fProfile->fMiniMapHighlightStruct = checked ? 1 : 0;
        Changed();
    });
    connect(CheckAuto, &QCheckBox::clicked, this, [this](bool checked) {
        EditSnap->setEnabled(checked);
        if (fProfile)
            fProfile->fMiniMapAuto = checked ? 1 : 0;
    });
    connect(ButtonHide, &QToolButton::clicked, this, [this] {
        if (!fProfile)
            return;
        fProfile->fMiniMapShow = fProfile->fMiniMapShow ? 0 : 1;
        ButtonHide->setText(fProfile->fMiniMapShow ? QStringLiteral("Hide") : QStringLiteral("Show"));
        Changed();
        if (!fProfile->fMiniMapShow)
            hide();
    });
    connect(ButtonReset, &QToolButton::clicked, this, [this] {
        if (!fProfile)
            return;
        fProfile->SetupDefaultMiniMap(fProfile->IsHexInterface() ? 0 : 1);
        if (fProfile->IsHexInterface() && fFixedWidth) {
            if (fMiniMap)
                fProfile->fMiniMapWidth = fMiniMap->width();
            fProfile->CalculateMiniMapBytesPerLine();
        }
        Setup(fProfile, fPopup, fFixedWidth, fMiniMap);
        Changed();
    });
    connect(EditBytesPerLine, &QLineEdit::returnPressed, this, [this] {
        int value = 0;
        if (Validate(EditBytesPerLine, "Invalid bytes per line.", &value))
            RecordBytesPerLine(value);
    });
    connect(EditSnap, &QLineEdit::returnPressed, this, [this] {
        int value = 0;
        if (Validate(EditSnap, "Invalid snap value.", &value) && fProfile) {
            fProfile->fMiniMapSnap = value;
            Changed();
        }
    });
    connect(fOkButton, &QPushButton::clicked, this, &TFormMiniMapOptions::accept);
    connect(fCancelButton, &QPushButton::clicked, this, &TFormMiniMapOptions::reject);
    connect(fHelpButton, &QPushButton::clicked, this, [] { RHelp::ShowTopic("MiniMap", nullptr); });
    connect(ActionHelp, &QAction::triggered, this, [] { RHelp::ShowTopic("MiniMap", nullptr); });
}

void TFormMiniMapOptions::Changed()
{
    emit miniMapUpdated();
}

void TFormMiniMapOptions::SetToolButton(QToolButton* button)
{
    if (fToolButton)
        fToolButton->setDown(false);
    fToolButton = button;
    if (button)
        button->setDown(true);
}

int TFormMiniMapOptions::Display(RInterface* profile, QToolButton* button, const QPoint* point, int popup,
                                 int fixedWidth, RMiniMap* miniMap)
{
    if (!profile)
        return 0;
    profile->CopyMiniMapOptions(fSaved.get());
    Setup(profile, popup, fixedWidth, miniMap);
    Frame->setFrameShape(popup ? QFrame::StyledPanel : QFrame::NoFrame);
    SetToolButton(button);
    adjustSize();
    resize(minimumSizeHint());
    if (button) {
        const QPoint top = button->mapToGlobal(QPoint(0, 0));
        move(top.x() + button->width() - 1 - width(), top.y() - 1 - height());
    } else if (point) {
        move(*point);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    R_CheckWindowOnScreen(this, false, button);
    if (popup) {
        show();
        activateWindow();
    } else {
        exec();
    }
    return 1;
}

void TFormMiniMapOptions::Setup(RInterface* profile, int popup, int fixedWidth, RMiniMap* miniMap)
{
    fProfile = profile;
    fPopup = popup;
    fFixedWidth = fixedWidth;
    fMiniMap = miniMap;
    if (!profile)
        return;
    fLoading = true;
    ComboPosition->setCurrentIndex(profile->fMiniMapPosition);
    const bool hex = profile->IsHexInterface() != 0;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{CheckColorize, ComboColorize, ColorPickerStart, ColorPickerEnd,
                                         LabelBytesPerLine, EditBytesPerLine, CheckAuto, EditSnap, CheckHighlightStruct,
                                         LabelBrightness, SliderBrightness, LabelContrast, SliderContrast})
        widget->setVisible(hex);
    ComboPosition->setEnabled(!fixedWidth);
    ButtonHide->setEnabled(!fixedWidth);
    SliderBrightness->setRange(-255, 255);
    SliderBrightness->setValue(profile->fMiniMapBrightness);
    SliderContrast->setRange(0, 255);
    SliderContrast->setValue(profile->fMiniMapContrast);
    SliderZoom->setRange(1, 10);
    SliderZoom->setValue(profile->fMiniMapZoom);
    for (QSlider* slider : {SliderBrightness, SliderContrast, SliderZoom})
        slider->setToolTip(SliderTip(slider, SliderZoom));
    EditBytesPerLine->setText(QString::number(profile->fMiniMapBytesPerLine));
    CheckAuto->setChecked(profile->fMiniMapAuto != 0);
    EditSnap->setText(QString::number(profile->fMiniMapSnap));
    CheckHighlightStruct->setChecked(profile->fMiniMapHighlightStruct != 0);
    EditSnap->setEnabled(CheckAuto->isChecked());
    ButtonHide->setText(profile->fMiniMapShow ? QStringLiteral("Hide") : QStringLiteral("Show"));
    CheckColorize->setChecked(profile->fMiniMapColorize != 0);
    ComboColorize->setCurrentIndex(SchemeToIndex(profile->fMiniMapColorizeMode));
    ColorPickerStart->SetColor(RColor(profile->fMiniMapStartColor));
    ColorPickerEnd->SetColor(RColor(profile->fMiniMapEndColor));
    UpdateColorizeStates();
    fLoading = false;
}

void TFormMiniMapOptions::UpdateColorizeStates()
{
    const bool colorize = CheckColorize->isChecked();
    const bool hex = fProfile && fProfile->IsHexInterface();
    ComboColorize->setEnabled(colorize);
    const bool custom = colorize && ComboColorize->currentIndex() == 5;
    ColorPickerStart->setVisible(hex && custom);
    ColorPickerEnd->setVisible(hex && custom);
    LabelBrightness->setEnabled(true);
    SliderBrightness->setEnabled(true);
    // Contrast does nothing on a coloured map.
    LabelContrast->setEnabled(!colorize);
    SliderContrast->setEnabled(!colorize);
}

int TFormMiniMapOptions::Validate(QLineEdit* edit, const char* message, int* value)
{
    int status = 0;
    const Rint64 number = R_StringToInt(edit->text(), 1, &status);
    if (status < 0 || number < 1 || number > 0x7fffffff) {
        R_ShowError(QString::fromLatin1(message));
        edit->setFocus();
        return 0;
    }
    *value = int(number);
    return 1;
}

void TFormMiniMapOptions::RecordBytesPerLine(int value)
{
    if (!fProfile || value == fProfile->fMiniMapBytesPerLine)
        return;
    fProfile->fMiniMapBytesPerLine = value;
    fProfile->fMiniMapWidth = value * fProfile->fMiniMapZoom + RInterface::GetMiniMapMargin();
    Changed();
}

void TFormMiniMapOptions::accept()
{
    if (!fProfile) {
        QDialog::accept();
        return;
    }
    const bool hex = fProfile->IsHexInterface() != 0;
    int bytes = 0;
    int snap = 0;
    if (hex && (!Validate(EditBytesPerLine, "Invalid bytes per line.", &bytes) ||
                !Validate(EditSnap, "Invalid snap value.", &snap)))
        return;
    if (hex) {
        RecordBytesPerLine(bytes);
        fProfile->fMiniMapSnap = snap;
    }
    fPopup = 0;
    emit miniMapUpdated();
    QDialog::accept();
}

void TFormMiniMapOptions::reject()
{
    if (fProfile)
        fSaved->CopyMiniMapOptions(fProfile);
    emit miniMapUpdated();
    fPopup = 0;
    QDialog::reject();
}

bool TFormMiniMapOptions::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // A pop-up takes its values when the user clicks elsewhere.
        if (fPopup && isVisible())
            QTimer::singleShot(0, this, [this] {
                if (fPopup && isVisible())
                    accept();
            });
        break;
    case QEvent::Hide:
        SetToolButton(nullptr);
        break;
    case QEvent::MouseButtonPress:
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fToolButton))
            return true;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool TFormMiniMapOptions::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

void TFormMiniMapOptions::keyPressEvent(QKeyEvent* event)
{
    // Return in an edit acts through the edit and does not close the form.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (EditBytesPerLine->hasFocus() || EditSnap->hasFocus())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormMiniMapOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fOkButton->setFocus();
}
