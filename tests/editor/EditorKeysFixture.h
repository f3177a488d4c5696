#pragma once

// The class-wide editor hotkeys, created once for the test program as the main window creates them, and an editor
// view that takes key presses and records what it asks of its document.

#include "EditorViewFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>
#include <vector>

// The hotkeys' parent; it lives as long as the program, like the main window.
inline QWidget* HotkeyOwner()
{
    static QWidget* owner = [] {
        auto* widget = new QWidget;
        REditZyq::InitializeEditorHotkeys(widget);
        return widget;
    }();
    return owner;
}

class KeyView : public EditorView
{
protected:
    static void SetUpTestSuite()
    {
        EditorView::SetUpTestSuite();
        HotkeyOwner();
    }

    void SetUp() override
    {
        EditorView::SetUp();
        fEditor->SetActive(1);
        {
            REditOptions options = fEditor->GetOptions();
            options.fAnimatedScrolling = 0;
            fEditor->SetOptions(options);
        }
        QObject::connect(fEditor.get(), &REditZyq::OnDelete, fEditor.get(),
                         [this](int undo, int indent) { fDeletes.emplace_back(undo, indent); });
        QObject::connect(fEditor.get(), &REditZyq::OnPushNavigationHistory, fEditor.get(),
                         [this](int reason) { fPushes.push_back(reason); });
        QObject::connect(fEditor.get(), &REditZyq::OnEdit, fEditor.get(),
                         [this](Ruint64 pos, int, QChar c, int, int&, bool&) { fEdits.emplace_back(pos, c); });
    }

    // Sends one key press; true when the editor accepted it.
    bool Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(fEditor.get(), &event);
        return event.isAccepted();
    }

    // The document stand-in no longer answers this signal; the test does.
    template <typename Signal> void Detach(Signal signal)
    {
        QObject::disconnect(fEditor.get(), signal, fAdapter.get(), nullptr);
    }

    QByteArray Bytes() const
    {
        QByteArray bytes(int(fFile->GetSize()), 0);
        fFile->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    std::vector<std::pair<int, int>> fDeletes; // undo, autoIndentActive
    std::vector<int> fPushes;
    std::vector<std::pair<Ruint64, QChar>> fEdits;
};
