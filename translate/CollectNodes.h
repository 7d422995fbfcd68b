#pragma once
// The nodes a translation run gives materials: renderable geometry, each node after its
// children, found by the same walk for the run and for the tools that predict it.
#include <vector>

class INode;

namespace translate {

// Every translatable node below root (root included), in post-order; none for no root.
std::vector<INode*> CollectTranslatableNodes(INode* root);

}  // namespace translate
