/*
 * Builds, empties and prunes the task trees on top of the plain tree node operations. Both ways of
 * creating a node end in TreeNode::Create, and the tree-wide removals finish by marking the tree
 * dirty.
 */
#include "client/dialogs/maps/TaskTreeCtrl.h"

TreeNode* TaskTreeNode::Create(TreeNode* parent, const TaskTreeNodeDesc& desc) {
    TreeNodeDesc d;
    d.data = desc.data;
    d.data2 = desc.data2;
    d.text = desc.text;
    d.tip = desc.tip;
    d.colour = desc.colour;
    return TreeNode::Create(parent, d);
}

TreeNode* TaskTreeNode::Create(TreeNode* parent, uint32_t colour, const std::string& text, int32_t data,
                               int32_t data2) {
    TaskTreeNodeDesc d;
    d.colour = colour;
    d.text = text;
    d.data = data;
    d.data2 = data2;
    return Create(parent, d);
}

void TaskTreeNode::Destroy(TreeNode* node) {
    if (!node)
        return;
    // Unlinked before it is freed, or the parent and siblings would keep pointing at a deleted
    // node.
    TreeNode::Unlink(node);
    TreeNode::DeleteChildren(node);
    delete node;
}

TaskTreeCtrl::TaskTreeCtrl() {
    TreeNode* root = GetRoot();
    root->colour = 0xFFFF;
    root->data = -1;
    root->data2 = -1;
    root->expanded = 0;
}

void TaskTreeCtrl::SetFolderImages(TaskTreeCtrl* tree, const char* openFolder, const char* folder, const char* page) {
    if (!tree)
        return;
    tree->SetImage(1, openFolder);
    tree->SetImage(0, folder);
    tree->SetImage(2, page);
}

void TaskTreeCtrl::DeleteAll() {
    TreeNode::DeleteChildren(GetRoot());
    MarkDirty();
}

void TaskTreeCtrl::RemoveEmptyFolders() {
    // Looks at the root's direct children only: an empty folder deeper down stays, and so does a
    // parent that holds nothing but empty folders.
    TreeNode* node = GetRoot()->firstChild;
    while (node) {
        // Taken now because the node may be freed below.
        TreeNode* next = node->next;
        if (!node->firstChild)
            TaskTreeNode::Destroy(node);
        node = next;
    }
    MarkDirty();
}
