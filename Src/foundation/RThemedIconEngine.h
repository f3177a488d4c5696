#pragma once

#include <QIcon>
#include <QIconEngine>

// A PNG image of the program's resources together with its variant for dark looks: a command image
// ("open_document_20.png" and its "@2x") has its dark-look twin beside it ("open_document_20Lt.png" and its "@2x").
// Which one is drawn is asked each time the icon is painted, so every action, tool button and menu follows a theme
// switch at its next repaint without being given its icon again. Images without a twin, and those whose name carries no
// size (the status fields, which pick their two names themselves), draw as they are.
// Files are decoded when the icon is first asked anything but whether it is null: a run without a window builds
// every action's icon and never draws one.
class RThemedIconEngine : public QIconEngine
{
public:
    RThemedIconEngine() = default;
    RThemedIconEngine(const RThemedIconEngine& other);

    // The dark-look twin's name, or an empty string for a name that has none by its form.
    static QString DarkVariantName(const QString& fileName);
    // How many named images every engine has decoded so far.
    static int DecodedFiles();

    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The images named so far that are not decoded yet, in the order they were added.
    struct PendingFile
    {
        QString name;
        QIcon::Mode mode;
        QIcon::State state;
    };

    const QIcon& Current();
    void Decode();
    void DecodeFile(const PendingFile& file);

    QList<PendingFile> fPending;
    QIcon fLight;
    QIcon fDark;
    bool fHasDark = false;
};
