#include "translate/CollectNodes.h"

#include <utility>

#include "host/INode.h"
#include "host/Object.h"

namespace translate {

namespace {

bool IsTranslatable(INode* node) {
    if (!node->Renderable()) return false;
    Object* object = node->GetObjectRef();
    return object && object->SuperClassID() == GEOMOBJECT_CLASS_ID;
}

}  // namespace

std::vector<INode*> CollectTranslatableNodes(INode* root) {
    std::vector<INode*> nodes;
    // Depth first, each node after its children, with an explicit stack: a drawing's
    // hierarchy may be arbitrarily deep. The child count is asked before every step.
    std::vector<std::pair<INode*, int>> stack;
    if (root) stack.emplace_back(root, 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next < node->NumberOfChildren()) {
            INode* child = node->GetChildNode(next++);
            if (child) stack.emplace_back(child, 0);
            continue;
        }
        if (IsTranslatable(node)) nodes.push_back(node);
        stack.pop_back();
    }
    return nodes;
}

}  // namespace translate
