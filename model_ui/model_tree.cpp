/*
 * A tree widget that finds nodes by an id read from each node's text and updates their text and
 * image. It listens on the event bus from construction until destruction and sets a node's text
 * when a SetTreeNodeText event names it.
 */
#include "model_ui/model_tree.h"

#include <QMenu>
#include <QTreeWidgetItemIterator>

#include "bus/evman.h"
#include "model/indmain.h"
#include "settings/language.h"

iuiTree::iuiTree(QWidget* parent, cmcGTex* catalog, const std::string& name, const cuiImageList* images)
    : cuiTree(parent, catalog, name, images)
{
    cmcEvMan::Instance().Listen<&iuiTree::OnEvent>(this);
}

iuiTree::~iuiTree() { cmcEvMan::Instance().Unlisten<&iuiTree::OnEvent>(this); }

iuiTree::Found iuiTree::Locate(int nodeId) const
{
    if (!View())
        return {};
    int index = 0;
    // The iterator walks every item of the tree depth first, not just top-level ones, and the
    // index counts in that order. An id that is never found gives a default Found.
    for (QTreeWidgetItemIterator it(View()); *it; ++it, ++index)
        if (CallField(CallText(*it), 1, -1) == nodeId)
            return {index, *it};
    return {};
}

int iuiTree::FindNodeIndex(int nodeId) const { return Locate(nodeId).index; }

void iuiTree::SetNodeText(int nodeId, const std::string& text)
{
    if (QTreeWidgetItem* node = Locate(nodeId).node)
        cuiTree::SetNodeText(node, FilterJapaneseText(text));
}

void iuiTree::SetNodeImage(int nodeId, int image)
{
    QTreeWidgetItem* node = Locate(nodeId).node;
    // The images are set only when they differ from the current one.
    if (node && NodeImage(node) != image)
        SetNodeImages(node, image, image);
}

void iuiTree::OnEvent(const stEvent& event)
{
    if (event.id == ev::SetTreeNodeText)
        SetNodeText(event.p2, event.Text());
}
