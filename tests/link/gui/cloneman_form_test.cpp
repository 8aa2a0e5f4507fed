#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "catalog/gtex.h"
#include "link/cloneman.h"
#include "link/gui/clone_progress_form.h"
#include "support/gui/qapp.h"

TEST(CloneProgressForm, FixedBarLayoutThatTheUserCannotClose)
{
    testsupport::EnsureQApp();
    cmcGTex::Instance().Reset();
    cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
    QWidget mainForm;
    mainForm.resize(600, 400);
    mainForm.show();
    indCloneMan man;
    cuiCloneManUi ui(&mainForm);

    std::unique_ptr<cmcProgressForm> form = ui.ShowProgressForm(man);
    auto* qt = dynamic_cast<cuiCloneProgressForm*>(form.get());
    ASSERT_NE(qt, nullptr);
    QPointer<QWidget> window = qt->Window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(mainForm.isEnabled());
    EXPECT_EQ(window->windowTitle(), QString("Cloning..."));
    // A 256 x 16 bar in a one-pixel bevel, 16 pixels from the left and 8 from
    // the top, the form 32 pixels larger than the panel in each direction.
    EXPECT_EQ(qt->Panel()->geometry(), QRect(16, 8, 258, 18));
    EXPECT_EQ(qt->PaintBox()->size(), QSize(256, 16));
    EXPECT_EQ(window->size(), QSize(290, 50));

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    // Nothing transferred: every block in the window colour.
    const QImage bar = qt->PaintBox()->grab().toImage();
    const QColor empty = qt->PaintBox()->palette().color(QPalette::Active, QPalette::Base);
    for (int x = 0; x < 256; x += 5)
        EXPECT_EQ(bar.pixelColor(x, 8), empty) << x;

    form.reset();
    EXPECT_TRUE(window.isNull());
}
