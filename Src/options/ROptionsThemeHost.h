#pragma once

class QString;

// What the Theme/Colors page and the settings export ask of the main window, which installs itself at start-up
// (TFormOptions::SetThemeHost). Main thread only.
class ROptionsThemeHost
{
public:
    virtual ~ROptionsThemeHost() = default;
    // Every part of the window and the dialog itself repainted with gTheme.
    virtual void ApplyTheme(int repaint) = 0;
    // The documents take the theme's syntax styles.
    virtual void ApplySyntaxStyles() = 0;
    // Switches to the theme, asking whether modified colours go; 0 when the user cancelled.
    virtual int ChangeTheme(const QString& name) = 0;
    // The window's layout into the configuration, before it is written to a file.
    virtual void SaveAppWorkspace() = 0;

    // The window that installed itself; null without one (tests, and before start-up installs it).
    static ROptionsThemeHost* Installed() { return fInstalled; }
    static void Install(ROptionsThemeHost* host) { fInstalled = host; }

private:
    static inline ROptionsThemeHost* fInstalled = nullptr;
};
