/*
 * Walks the parts once from the front, building each joint's matrix from its parent's and
 * appending a draw item for each part that shows. This relies on parents coming before their
 * children, as FigureModel::Add enforces.
 */
#include "engine/render/FigureDrawList.h"

#include "engine/render/FigureModel.h"
#include "engine/render/FigurePose.h"

namespace engine {

void FigureDrawList::Append(const FigureModel& model, const FigurePose& pose,
                            const Matrix4x4& figureToWorld, std::vector<FigureDrawItem>& out,
                            float distance) {
    const std::vector<FigurePart>& parts = model.parts();
    std::vector<Matrix4x4> joints(parts.size());
    const Matrix4x4 root = figureToWorld * Matrix4x4::Translate(pose.rootOffset);
    for (size_t i = 0; i < parts.size(); ++i) {
        const FigurePart& part = parts[i];
        const Matrix4x4& parent = part.parent < 0 ? root : joints[part.parent];
        joints[i] = parent * Matrix4x4::TRS(part.pivot, pose.Joint(part.name), Vector3::One());
        // The joint is stored before this test, so children of a skipped part are still placed.
        if (!FigurePart::ShowsAt(part.detail, distance)) continue;
        // Centre and size go into the drawn matrix only, so they never shift or stretch the parts
        // hung below.
        out.push_back({part.mesh,
                       joints[i] * Matrix4x4::TRS(part.center, Quaternion::Identity(), part.size),
                       part.color, false});
    }
}

}  // namespace engine
