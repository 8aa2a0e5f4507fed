// The tree from markup: depth markup, node images and error and warning
// overlays (a collapsed parent shows its child's mark), node search and the
// bus events, the selected node's pop-up menu, rename and double click.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "bus/evman.h"
#include "menu_fixture.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/menu.h"
#include "ui/menus/tree.h"

namespace {

using namespace cell;

const char* const kCatalog[] = {
    "#GI_Tree_T_BasicCell",
    "{(ImageIndex=1)}",
    "#GI_Tree_T_Body",
    "+Root{(%CallSheet:GI_Sheet_Root,0)(ImageIndex=0)(PopupMenu=GI_PMenu_A)}",
    " +Group 1{(%CallSheet:GI_Sheet_G,1)(ImageIndex=2)(Flag0=1)(PopupMenu=GI_PMenu_B)}",
    "   +Ch 1{(%CallSheet:GI_Sheet_C,1)(ImageIndex=4)}",
    "   +Ch 2{(%CallSheet:GI_Sheet_C,2)(ImageIndex=4)}",
    " +Group 2{(%CallSheet:GI_Sheet_G,2)(ImageIndex=2)}",
    "+Settings{(%CallSheet:GI_Sheet_Set,0)}",
    "Plain",
    "#",
    "+Not read{(%CallSheet:GI_Sheet_No,0)}",
    "#GI_PMenu_A_BasicCell",
    "",
    "#GI_PMenu_A_Body",
    "+Add{(%CL_TMenu_Mch_Add)}",
    "+Delete{(%CL_TMenu_Mch_Delete)}",
    "#",
    "#GI_PMenu_B_BasicCell",
    "",
    "#GI_PMenu_B_Body",
    "+Rename{(%CL_TMenu_Mch_EditName)}",
    "#",
    "#END",
};

class TreeTest : public MenuFixture {
protected:
    TreeTest() : MenuFixture(kCatalog, std::size(kCatalog))
    {
        // Images 0..4 filled; 5 (warning) and 6 (error) only mark their top-left corner.
        for (int i = 0; i < 7; ++i)
            images_.Add(TestImage(i, i >= 5));
        owner_.resize(300, 300);
        tree_ = std::make_unique<cuiTree>(&owner_, &catalog_, "GI_Tree_T", &images_);
        tree_->View()->resize(300, 300);
        tree_->Build();
    }

    QTreeWidgetItem* Node(const std::string& call) const { return tree_->FindNodeByCall(call); }

    static QRgb IconColor(QTreeWidgetItem* node, int x, int y)
    {
        return node->icon(0).pixmap(16, 16).toImage().pixel(x, y);
    }

    QPoint LabelPoint(QTreeWidgetItem* node) const
    {
        return tree_->View()->visualItemRect(node).topLeft() + QPoint(4, 4);
    }

    void ShowActive()
    {
        owner_.show();
        QApplication::setActiveWindow(&owner_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner_));
    }

    QWidget owner_;
    cuiImageList images_{16, 16};
    std::unique_ptr<cuiTree> tree_;
};

TEST_F(TreeTest, DepthMarkupBuildsTheHierarchyUpToTheListEnd)
{
    QTreeWidget* view = tree_->View();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    QTreeWidgetItem* root = view->topLevelItem(0);
    QTreeWidgetItem* settings = view->topLevelItem(1);
    EXPECT_EQ(cuiTree::NodeText(root), "Root");
    ASSERT_EQ(root->childCount(), 2);  // a line back at the first depth is a sibling
    QTreeWidgetItem* group1 = root->child(0);
    EXPECT_EQ(cuiTree::CallText(group1), "GI_Sheet_G,1");
    ASSERT_EQ(group1->childCount(), 2);
    EXPECT_EQ(cuiTree::NodeText(group1->child(1)), "Ch 2");
    EXPECT_EQ(cuiTree::NodeText(root->child(1)), "Group 2");
    // A line without "+" is as deep as it is long, with an empty cell.
    ASSERT_EQ(settings->childCount(), 1);
    EXPECT_EQ(cuiTree::NodeText(settings->child(0)), "");
    EXPECT_EQ(Node("GI_Sheet_No,0"), nullptr);  // after the "#" line
    EXPECT_EQ(tree_->CellCount(), 7);

    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(group1->isExpanded());
    EXPECT_EQ(cuiTree::NodeImage(group1), 2);
    EXPECT_EQ(cuiTree::NodeSelectedImage(group1), 2);
    EXPECT_EQ(cuiTree::NodeImage(settings), 1);  // the basic cell's
    EXPECT_EQ(IconColor(group1, 8, 8), ImageColor(2));
    EXPECT_EQ(cuiTree::NodeCell(group1)->parent, tree_->DefaultCell());

    // Nodes added and inserted later; the cells of deleted nodes are freed on request.
    QTreeWidgetItem* added = tree_->AddNode(root, "  +Group 3{(%CallSheet:GI_Sheet_G,3)}");
    QTreeWidgetItem* inserted = tree_->InsertNode(root->child(1), "+Group 1b{(%CallSheet:GI_Sheet_G,11)}");
    EXPECT_EQ(root->child(3), added);
    EXPECT_EQ(root->child(1), inserted);
    EXPECT_EQ(tree_->InsertNode(nullptr, "+x"), nullptr);
    EXPECT_EQ(tree_->CellCount(), 9);
    delete inserted;
    delete added;
    tree_->FreeStaleNodeData();
    EXPECT_EQ(tree_->CellCount(), 7);
    EXPECT_EQ(Node("GI_Sheet_G,2"), root->child(1));
}

TEST_F(TreeTest, PositionsFollowEveryChangeOfTheTreesShape)
{
    // Root, Group 1, Ch 1, Ch 2, Group 2, Settings, the plain node.
    QTreeWidget* view = tree_->View();
    QTreeWidgetItem* root = view->topLevelItem(0);
    ASSERT_EQ(tree_->NodesInOrder().size(), 7u);
    EXPECT_EQ(tree_->NodeAt(2), Node("GI_Sheet_C,1"));
    EXPECT_EQ(tree_->NodeAt(-1), nullptr);
    EXPECT_EQ(tree_->NodeAt(7), nullptr);

    // Each change below comes after a look-up that kept the order.
    QTreeWidgetItem* inserted = tree_->InsertNode(root->child(0), "+Group 0{(%CallSheet:GI_Sheet_G,0)}");
    EXPECT_EQ(tree_->NodeAt(1), inserted);
    EXPECT_EQ(tree_->NodeAt(3), Node("GI_Sheet_C,1"));
    QTreeWidgetItem* added = tree_->AddNode(Node("GI_Sheet_G,2"), "+Ch 3{(%CallSheet:GI_Sheet_C,3)}");
    EXPECT_EQ(tree_->NodeAt(6), added);
    delete Node("GI_Sheet_G,1");  // with its two channels
    EXPECT_EQ(tree_->NodeAt(2), Node("GI_Sheet_G,2"));
    EXPECT_EQ(tree_->NodeAt(3), added);
    QTreeWidgetItem* settings = view->takeTopLevelItem(1);
    view->insertTopLevelItem(0, settings);
    EXPECT_EQ(tree_->NodeAt(0), settings);
    EXPECT_EQ(tree_->NodeAt(2), root);
    view->clear();
    EXPECT_TRUE(tree_->NodesInOrder().empty());
}

TEST_F(TreeTest, CaptionsAreShownWithoutTrailingBlanks)
{
    QTreeWidgetItem* group1 = Node("GI_Sheet_G,1");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"00: ACC LOCAL       ", "00: ACC LOCAL"},  // a blank-padded name
        {"01:   ", "01:"},
        {"  ", ""},
        {" A B", " A B"},  // leading and inner blanks stay
    };
    for (const auto& c : cases) {
        cuiTree::SetNodeText(group1, c.text);
        EXPECT_EQ(cuiTree::NodeText(group1), c.shown) << '"' << c.text << '"';
    }
}

TEST_F(TreeTest, OverlaysMarkListedNodesAndCollapsedParentsShowTheirChildsMark)
{
    QTreeWidgetItem* root = Node("GI_Sheet_Root,0");
    QTreeWidgetItem* group1 = Node("GI_Sheet_G,1");
    QTreeWidgetItem* ch1 = Node("GI_Sheet_C,1");
    ASSERT_FALSE(group1->isExpanded());

    // Overlay 1 draws image 5 (warning), overlay 0 image 6 (error) over the node's image.
    tree_->SetNodeOverlay(ch1, cuiTree::kWarningOverlay);
    EXPECT_EQ(IconColor(ch1, 1, 1), ImageColor(5));
    EXPECT_EQ(IconColor(ch1, 10, 10), ImageColor(4));
    tree_->SetNodeOverlay(ch1, cuiTree::kErrorOverlay);
    EXPECT_EQ(IconColor(ch1, 1, 1), ImageColor(6));
    tree_->SetNodeOverlay(ch1, -1);
    EXPECT_EQ(IconColor(ch1, 1, 1), ImageColor(4));

    // The warning check: warnings first, then errors; an error wins.
    const std::vector<std::string> warnings = {"GI_Sheet_C,1", "GI_Sheet_Set,0"};
    const std::vector<std::string> errors = {"GI_Sheet_C,1"};
    EXPECT_EQ(tree_->MarkNodes(root, warnings, cuiTree::kWarningOverlay), 1);
    EXPECT_EQ(cuiTree::NodeOverlay(ch1), cuiTree::kWarningOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(group1), cuiTree::kWarningOverlay);  // collapsed: shows the child's mark
    EXPECT_EQ(cuiTree::NodeOverlay(root), -1);                          // expanded: its children show it
    EXPECT_EQ(cuiTree::NodeOverlay(Node("GI_Sheet_C,2")), -1);
    EXPECT_EQ(tree_->MarkNodes(root, errors, cuiTree::kErrorOverlay), 1);
    EXPECT_EQ(cuiTree::NodeOverlay(ch1), cuiTree::kErrorOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(group1), cuiTree::kErrorOverlay);
    EXPECT_EQ(IconColor(group1, 1, 1), ImageColor(6));

    tree_->ClearOverlays(root);
    EXPECT_EQ(cuiTree::NodeOverlay(ch1), -1);
    EXPECT_EQ(cuiTree::NodeOverlay(group1), -1);
    group1->setExpanded(true);
    tree_->MarkNodes(root, errors, cuiTree::kErrorOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(ch1), cuiTree::kErrorOverlay);
    EXPECT_EQ(cuiTree::NodeOverlay(group1), -1);
}

TEST_F(TreeTest, BusEventsSelectByCallTextStepAndReselect)
{
    cmcEvMan& bus = cmcEvMan::Instance();
    QTreeWidget* view = tree_->View();
    std::vector<std::string> changes;
    tree_->SetChangeHandler([&] { changes.push_back(cuiTree::CallText(view->currentItem())); });

    bus.SendText(ev::SelectTreeText, 0, 0, "GI_Sheet_C,2");
    EXPECT_EQ(view->currentItem(), Node("GI_Sheet_C,2"));
    EXPECT_TRUE(Node("GI_Sheet_G,1")->isExpanded());  // the selected node is shown
    EXPECT_EQ(tree_->GetSelectedCell(), cuiTree::NodeCell(Node("GI_Sheet_C,2")));
    bus.SendText(ev::SelectTreeText, 0, 0, "GI_Sheet_Nowhere,0");
    EXPECT_EQ(view->currentItem(), Node("GI_Sheet_C,2"));

    changes.clear();
    bus.Send(ev::SelectTreeStep, 0, 0);  // on, at any level
    EXPECT_EQ(view->currentItem(), Node("GI_Sheet_G,2"));
    EXPECT_EQ(changes.back(), "GI_Sheet_G,2");
    bus.Send(ev::SelectTreeStep, 1, 0);  // back
    EXPECT_EQ(view->currentItem(), Node("GI_Sheet_C,2"));

    QTreeWidgetItem* last = Node("GI_Sheet_Set,0")->child(0);
    view->setCurrentItem(last);
    changes.clear();
    bus.Send(ev::SelectTreeStep, 0, 0);  // past the last node: nothing
    EXPECT_EQ(view->currentItem(), last);
    EXPECT_TRUE(changes.empty());

    bus.Send(ev::ReselectTree, 0, 0);  // away and back: the handler runs for it again
    EXPECT_EQ(view->currentItem(), last);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], "GI_Sheet_Set,0");
    EXPECT_EQ(changes[1], "");

    // With a change delay the handler runs once, for the last change.
    changes.clear();
    tree_->SetChangeDelay(5);
    bus.Send(ev::SelectTreeStep, 1, 0);
    bus.Send(ev::SelectTreeStep, 1, 0);
    EXPECT_EQ(changes.size(), 2u);  // NotifySelectionChanged runs it at once
    changes.clear();
    view->setCurrentItem(Node("GI_Sheet_Root,0"));
    EXPECT_TRUE(changes.empty());
    // The delayed change arrives once, whenever the busy machine runs the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.empty(); }, 5000));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], "GI_Sheet_Root,0");

    // Event 1 for its parent grid deletes a tree built on that grid.
    cuiGrid grid;
    struct Probe : cuiTree {
        using cuiTree::cuiTree;
        bool* deleted = nullptr;
        ~Probe() override { *deleted = true; }
    };
    bool deleted = false;
    auto* onGrid = new Probe(&grid, &catalog_, "GI_Tree_T", &images_);
    onGrid->deleted = &deleted;
    bus.Send(ev::ObjectDestroyed, 0, grid.Handle() + 1000);
    EXPECT_FALSE(deleted);
    bus.Send(ev::ObjectDestroyed, 0, grid.Handle());
    EXPECT_TRUE(deleted);
}

TEST_F(TreeTest, TheSelectedNodesPopupMenuShowsOnARightClickWithFreshStates)
{
    QTreeWidget* view = tree_->View();
    ShowActive();
    view->setCurrentItem(Node("GI_Sheet_Root,0"));
    ASSERT_NE(tree_->PopupMenu(), nullptr);
    EXPECT_EQ(tree_->PopupMenu()->Name(), "GI_PMenu_A");
    EXPECT_EQ(tree_->PopupMenu()->Owner(), view);
    EXPECT_EQ(tree_->PopupWidget()->actions().size(), 2);
    EXPECT_TRUE(tree_->AutoPopup());
    EXPECT_EQ(hub_.RunsOf(CL_TMenu_Mch_Delete, 0).size(), 1u);  // refreshed when attached

    // A node without "PopupMenu=" leaves no pop-up menu, even right after one that had one.
    view->setCurrentItem(Node("GI_Sheet_Set,0"));
    EXPECT_TRUE(tree_->PopupWidget()->actions().isEmpty());
    EXPECT_FALSE(tree_->AutoPopup());

    // A right click selects the node first; its items show their cells' states.
    hub_.act = [](cmcCellCapsule& c) {
        if (c.keyCode == 0 && c.cell && c.cell->cellId == CL_TMenu_Mch_EditName)
            c.cell->SetUserFlag(2, true);
    };
    QTreeWidgetItem* group1 = Node("GI_Sheet_G,1");
    const QPoint at = LabelPoint(group1);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(view->currentItem(), group1);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &menuEvent);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    QMenu* popup = tree_->PopupWidget();
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->actions()[0]->isEnabled());
    popup->close();

    // The pop-up menu runs its items with the view as their control.
    hub_.act = nullptr;
    tree_->PopupMenu()->RefreshAll(nullptr);
    tree_->PopupMenu()->SubItems(nullptr)[0]->trigger();
    ASSERT_EQ(hub_.RunsOf(CL_TMenu_Mch_EditName, 13).size(), 1u);
    EXPECT_EQ(hub_.RunsOf(CL_TMenu_Mch_EditName, 13)[0].owner, view);
}

TEST_F(TreeTest, RenameRunsTheEditedCellOnlyForNodesWithUserFlag0)
{
    QTreeWidget* view = tree_->View();
    ShowActive();
    std::string getterCall;
    tree_->SetEditTextGetter([&](std::string& text, const std::string& call) {
        getterCall = call;
        text += " 12 \t ";
    });
    tree_->SetEditedCellGetter([](cmcCellObj& cell, const std::string& call) {
        if (call == "GI_Sheet_G,1")
            cell.cellId = CL_Group_Name;
    });

    QTreeWidgetItem* ch1 = Node("GI_Sheet_C,1");
    view->setCurrentItem(ch1);
    EXPECT_TRUE(tree_->IsReadOnly());
    view->editItem(ch1);
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);

    QTreeWidgetItem* group1 = Node("GI_Sheet_G,1");
    view->setCurrentItem(group1);
    EXPECT_FALSE(tree_->IsReadOnly());
    view->editItem(group1);
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(getterCall, "GI_Sheet_G,1");
    EXPECT_EQ(editor->text(), "Group 1 12");  // trailing blanks and controls stripped
    EXPECT_TRUE(tree_->PopupWidget()->actions().isEmpty());  // no pop-up menu while editing
    editor->setText("Hills");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor from the event loop
    const auto runs = hub_.RunsOf(CL_Group_Name, 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].inputSource, 1);
    EXPECT_EQ(runs[0].typedText, "Hills");
    EXPECT_EQ(runs[0].notify, 1);
    EXPECT_EQ(runs[0].owner, view);
    EXPECT_EQ(cuiTree::NodeText(group1), "Group 1");  // the rename cell changes it, not the tree
    EXPECT_EQ(tree_->PopupWidget()->actions().size(), 1);  // back after editing

    // Without a cell from the getter a rename runs nothing.
    tree_->SetEditedCellGetter(nullptr);
    hub_.runs.clear();
    view->editItem(group1);
    editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    for (const auto& run : hub_.runs)
        EXPECT_NE(run.inputSource, 1);
}

TEST_F(TreeTest, DoubleClickOnALabelRunsTheGettersCellAndMayDeleteTheTree)
{
    QTreeWidget* view = tree_->View();
    ShowActive();
    tree_->SetDblClickCellGetter([](cmcCellObj& cell, const std::string& call) {
        if (call == "GI_Sheet_G,2")
            cell.cellId = CL_TMenu_Mch_Add;
    });
    QTreeWidgetItem* group2 = Node("GI_Sheet_G,2");
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, LabelPoint(group2));
    ASSERT_EQ(hub_.RunsOf(CL_TMenu_Mch_Add, 13).size(), 1u);
    EXPECT_EQ(hub_.RunsOf(CL_TMenu_Mch_Add, 13)[0].notify, 1);
    EXPECT_EQ(hub_.RunsOf(CL_TMenu_Mch_Add, 13)[0].owner, view);

    // Right of the label, in the empty part of the row: nothing.
    const QRect row = view->visualItemRect(group2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 2, row.center().y()));
    EXPECT_EQ(hub_.RunsOf(CL_TMenu_Mch_Add, 13).size(), 1u);

    // The command deletes the tree (as a rebuild does): the view goes once it has returned.
    QPointer<QTreeWidget> oldView = view;
    hub_.act = [&](cmcCellCapsule&) { tree_.reset(); };
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, LabelPoint(group2));
    EXPECT_EQ(tree_, nullptr);
    ASSERT_TRUE(oldView);
    EXPECT_TRUE(oldView->isHidden());
    QCoreApplication::processEvents();
    EXPECT_FALSE(oldView);
}

}  // namespace
