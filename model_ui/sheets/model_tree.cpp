/*
 * Finds tree nodes by a node id read from each node's call text, and changes a node's caption or
 * image by that id. Locate keeps a map from id to the position of the first node carrying it,
 * rebuilt only when ShapeVersion() differs from the value recorded at the last build.
 * FindNodeIndex and both setters all go through it. The constructor registers OnEvent with the
 * event manager and the destructor unregisters it, so text events reach the tree only while it
 * lives.
 */
#include "model_ui/sheets/model_tree.h"

#include <QMenu>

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
    const std::vector<QTreeWidgetItem*>& nodes = NodesInOrder();
    if (!indexed_ || indexedShape_ != ShapeVersion()) {
        firstById_.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            firstById_.emplace(CallField(CallText(nodes[i]), 1, -1), static_cast<int>(i));
        indexedShape_ = ShapeVersion();
        indexed_ = true;
    }
    const auto found = firstById_.find(nodeId);
    if (found == firstById_.end())
        return {};
    return {found->second, nodes[static_cast<std::size_t>(found->second)]};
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
    if (node && NodeImage(node) != image)
        SetNodeImages(node, image, image);
}

void iuiTree::OnEvent(const stEvent& event)
{
    if (event.id == ev::SetTreeNodeText)
        SetNodeText(event.p2, event.Text());
}
