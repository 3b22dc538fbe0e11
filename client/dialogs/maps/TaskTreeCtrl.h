// The trees of the task pages (by region, by special group) in the task
// log and in the task library: the tree control with a second owner's
// value per node (the region or group index) and a root whose values are
// both -1. Each page has a class of its own.
#pragma once
#include <cstdint>
#include <string>

#include "client/dialogs/common/TreeCtrl.h"

struct TaskTreeNodeDesc {
    uint32_t colour = 0xFFFF;
    std::string text;
    std::string tip;
    int32_t data = -1;   // the task id, -1 for a folder
    int32_t data2 = -1;  // the region or group index

    void CopyFrom(const TaskTreeNodeDesc& other) { *this = other; }
};

// The task trees' nodes are tree nodes; these are their operations.
struct TaskTreeNode {
    // Appended as the parent's last child, collapsed; marks the tree dirty.
    static TreeNode* Create(TreeNode* parent, const TaskTreeNodeDesc& desc);
    // The same with no tip.
    static TreeNode* Create(TreeNode* parent, uint32_t colour, const std::string& text, int32_t data, int32_t data2);
    static void DeleteChildren(TreeNode* node) { TreeNode::DeleteChildren(node); }
    static void Unlink(TreeNode* node) { TreeNode::Unlink(node); }
    static void SetExpanded(TreeNode* node, int flag) { TreeNode::SetExpanded(node, flag); }
    // An unlinked node with its descendants freed.
    static void Destroy(TreeNode* node);
};

class TaskTreeCtrl : public TreeCtrl {
public:
    TaskTreeCtrl();

    // The three pictures the tree holds replaced by these (null: none).
    static void SetFolderImages(TaskTreeCtrl* tree, const char* openFolder, const char* folder, const char* page);
    // The root's children deleted and the tree marked dirty.
    void DeleteAll();
    // Every child of the root without children of its own unlinked and freed.
    void RemoveEmptyFolders();
};

class RegionTaskTreeCtrl : public TaskTreeCtrl {};
class SpecialTaskTreeCtrl : public TaskTreeCtrl {};
