#pragma once
// The main form: the window that hosts the main controller's menu, tool bar,
// tree and sheets. Its own content is only the 28 icons, in their holders,
// and the three image lists made from them; everything visible is built by
// the controller's window side from the catalog.
#include <QImage>
#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

#include "ui/grid/imagelist.h"

class cuiMainWindow;
class indMain;

class TForm1 : public QMainWindow {
public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;

    // Title and font from the catalog, placement from the settings (pulled
    // onto the present monitors), the image lists, the controller's window;
    // then the form shows, unless the Initial Setup comes first (no valid
    // destination stored, or "/setup"): it shows the form when it closes.
    explicit TForm1(indMain& controller, QWidget* owner = nullptr);
    ~TForm1() override;

    const cuiImageList& TreeImages() const { return treeImages_; }
    const cuiImageList& ToolBarImages() const { return toolBarImages_; }
    const cuiImageList& LargeImages() const { return largeImages_; }
    // The image in a holder ("imgIcon_..."); a null image for another name.
    const QImage& Icon(const std::string& holder) const;

    cuiMainWindow* MainWindow() const { return mainWindow_.get(); }
    // Deletes the controller's window parts (before the controller goes).
    void ReleaseMainWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QImage, 28> icons_;
    cuiImageList treeImages_{16, 16};
    cuiImageList toolBarImages_{16, 16};
    cuiImageList largeImages_{32, 32};
    std::unique_ptr<cuiMainWindow> mainWindow_;
};
