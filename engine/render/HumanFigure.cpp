/*
 * Assembles a person as a tree of simple shapes, from the hips outwards. Each Add returns the
 * part's index, which its children take as their parent, so a parent must be added before them.
 * Build makes the trunk and passes it to the helpers for head, arms and legs. Part names matter
 * beyond this code, because HumanPoses turns joints by name.
 */
#include "engine/render/HumanFigure.h"

namespace engine {

namespace {

// Multiplies every length by the figure's height, so the helpers can work in metres for height 1.
// It refers to the model and must not outlive it.
struct Builder {
    FigureModel& model;
    float scale;

    int Add(const char* name, int parent, Vector3 pivot, Vector3 center, Vector3 size,
            PrimitiveMesh mesh, Color color, int detail = 0) {
        return model.Add(
            {name, parent, pivot * scale, center * scale, size * scale, mesh, color, detail});
    }
};

// `side` is -1 for the left and 1 for the right, mirroring the shoulder.
void AddArm(Builder& b, int spine, const HumanLook& look, const char* upper, const char* lower,
            const char* hand, float side) {
    // Half the spine's width plus room for the arm: 0.26 at build 1, so a broader torso pushes the
    // arms out instead of swallowing them.
    const float shoulder = 0.2f * look.build + 0.06f;
    const int u = b.Add(upper, spine, {side * shoulder, 0.5f, 0.0f}, {0.0f, -0.15f, 0.0f},
                        {0.11f, 0.17f, 0.11f}, PrimitiveMesh::Capsule, look.shirt);
    const int l = b.Add(lower, u, {0.0f, -0.3f, 0.0f}, {0.0f, -0.13f, 0.0f}, {0.09f, 0.15f, 0.09f},
                        PrimitiveMesh::Capsule, look.skin, 1);
    b.Add(hand, l, {0.0f, -0.27f, 0.0f}, {0.0f, -0.03f, 0.0f}, {0.09f, 0.1f, 0.09f},
          PrimitiveMesh::Sphere, look.skin, 2);
}

void AddLeg(Builder& b, int hips, const HumanLook& look, const char* upper, const char* lower,
            const char* foot, float side) {
    const int u = b.Add(upper, hips, {side * 0.1f, 0.0f, 0.0f}, {0.0f, -0.22f, 0.0f},
                        {0.15f, 0.45f, 0.16f}, PrimitiveMesh::Cube, look.trousers);
    const int l = b.Add(lower, u, {0.0f, -0.44f, 0.0f}, {0.0f, -0.2f, 0.0f}, {0.13f, 0.42f, 0.14f},
                        PrimitiveMesh::Cube, look.trousers);
    b.Add(foot, l, {0.0f, -0.43f, 0.0f}, {0.0f, -0.04f, 0.05f}, {0.13f, 0.08f, 0.27f},
          PrimitiveMesh::Cube, look.shoes, 2);
}

void AddHead(Builder& b, int spine, const HumanLook& look) {
    // The neck hangs on the spine, not the head, so it stays still when the head turns.
    b.Add("neck", spine, {0.0f, 0.5f, 0.0f}, {0.0f, 0.04f, 0.0f}, {0.1f, 0.1f, 0.1f},
          PrimitiveMesh::Cube, look.skin, 2);
    const int head = b.Add("head", spine, {0.0f, 0.56f, 0.0f}, {0.0f, 0.13f, 0.0f},
                           {0.23f, 0.27f, 0.25f}, PrimitiveMesh::Sphere, look.skin);
    const Color eye{0.08f, 0.08f, 0.1f};
    b.Add("eyeL", head, {-0.05f, 0.15f, 0.11f}, {}, {0.035f, 0.035f, 0.02f}, PrimitiveMesh::Cube,
          eye, 2);
    b.Add("eyeR", head, {0.05f, 0.15f, 0.11f}, {}, {0.035f, 0.035f, 0.02f}, PrimitiveMesh::Cube,
          eye, 2);
    b.Add("nose", head, {0.0f, 0.11f, 0.125f}, {}, {0.04f, 0.05f, 0.03f}, PrimitiveMesh::Cube,
          look.skin, 2);
    // Slightly larger than the head, but set higher and further back, which leaves the face
    // uncovered.
    b.Add("hair", head, {0.0f, 0.19f, -0.015f}, {}, {0.25f, 0.17f, 0.26f}, PrimitiveMesh::Sphere,
          look.hair);
    if (look.longHair)
        b.Add("hairBack", head, {0.0f, 0.08f, -0.09f}, {}, {0.24f, 0.28f, 0.1f},
              PrimitiveMesh::Cube, look.hair, 1);
    if (look.cap) {
        b.Add("cap", head, {0.0f, 0.23f, -0.01f}, {}, {0.26f, 0.1f, 0.27f}, PrimitiveMesh::Cube,
              look.shirt);
        b.Add("peak", head, {0.0f, 0.2f, 0.16f}, {}, {0.22f, 0.03f, 0.12f}, PrimitiveMesh::Cube,
              look.shirt, 2);
    }
}

}  // namespace

FigureModel HumanFigure::Build(std::string name, const HumanLook& look, bool legs) {
    FigureModel model(std::move(name));
    Builder b{model, look.height};
    // The parent -1 marks the root.
    const int hips = b.Add("hips", -1, {0.0f, kHipHeight, 0.0f}, {0.0f, 0.03f, 0.0f},
                           {0.34f * look.build, 0.2f, 0.21f}, PrimitiveMesh::Cube, look.trousers);
    const int spine = b.Add("spine", hips, {0.0f, 0.1f, 0.0f}, {0.0f, 0.26f, 0.0f},
                            {0.4f * look.build, 0.5f, 0.23f}, PrimitiveMesh::Cube, look.shirt);
    AddHead(b, spine, look);
    AddArm(b, spine, look, "upperArmL", "lowerArmL", "handL", -1.0f);
    AddArm(b, spine, look, "upperArmR", "lowerArmR", "handR", 1.0f);
    if (!legs) return model;
    AddLeg(b, hips, look, "upperLegL", "lowerLegL", "footL", -1.0f);
    AddLeg(b, hips, look, "upperLegR", "lowerLegR", "footR", 1.0f);
    return model;
}

}  // namespace engine
