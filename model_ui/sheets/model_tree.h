#pragma once
// iuiTree: the program's sheet tree. Over the tree built from markup it finds
// nodes by their node id (field 1 of the node's sheet call) and changes a
// node's caption or icon by id; any part of the program renames a node by
// posting event 63 (p2 = node id, the text = the new caption). The ids are
// indexed once per shape of the tree, so labelling every node costs one walk.
#include <string>
#include <unordered_map>

#include "ui/menus/tree.h"

struct stEvent;

class iuiTree : public cuiTree {
public:
    iuiTree(QWidget* parent, cmcGTex* catalog, const std::string& name, const cuiImageList* images);
    ~iuiTree() override;

    // Position in the tree's item order (parents before their children) of
    // the first node with that node id; -1 when none.
    int FindNodeIndex(int nodeId) const;
    // The first node with that id takes the caption (Japanese characters
    // filtered for the environment); nothing without such a node.
    void SetNodeText(int nodeId, const std::string& text);
    // Image and selected image of the first node with that id, when its
    // image differs from `image`.
    void SetNodeImage(int nodeId, int image);

private:
    struct Found {
        int index = -1;
        QTreeWidgetItem* node = nullptr;
    };
    Found Locate(int nodeId) const;
    void OnEvent(const stEvent& event);

    mutable std::unordered_map<int, int> firstById_;  // node id -> position of its first node
    mutable unsigned indexedShape_ = 0;
    mutable bool indexed_ = false;
};
