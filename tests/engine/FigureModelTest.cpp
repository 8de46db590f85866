/*
 * Checks the part trees that human figures are drawn from: what Add refuses, how the characters
 * differ, how a turned joint moves the parts below it, and how parts drop out with distance.
 * Positions are not read from the model itself: FigureDrawList turns model and pose into draw
 * items, and the tests look at the world matrices of those.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/render/FigureDrawList.h"
#include "engine/render/FigureModel.h"
#include "engine/render/FigureModelLibrary.h"
#include "engine/render/FigurePose.h"
#include "engine/render/HumanFigure.h"

using namespace engine;

namespace {

Vector3 CentreOf(const FigureModel& model, const FigurePose& pose, const std::string& part) {
    std::vector<FigureDrawItem> items;
    FigureDrawList::Append(model, pose, Matrix4x4::Identity(), items);
    // Uses the part's index in the model as its index among the items, which works because nothing
    // is left out when no distance is passed. An unknown part gives -1, which at() rejects by
    // throwing.
    return items.at(model.Find(part)).world.MultiplyPoint3x4(Vector3::Zero());
}

std::string LookKey(const FigureModel& model) {
    std::string key;
    for (const char* part : {"hair", "spine", "upperLegL", "footL", "head"}) {
        const Color c = model.parts().at(model.Find(part)).color;
        key += c.ToHtml();
    }
    // Find gives -1 for a part the model lacks, so having or not having long back hair or a cap
    // changes the key even where the colours match.
    return key + std::to_string(model.Find("hairBack")) + std::to_string(model.Find("cap"));
}

}  // namespace

TEST(FigureModelTest, RejectsPartsThatHangFromNothingEarlierOrShareAName) {
    FigureModel model("test");
    model.Add({.name = "root"});
    struct Case {
        FigurePart part;
        const char* message;
    };
    // Only "root" exists, at index 0, so the next part would get index 1. Parent 5 is not there
    // yet, and parent 1 would be the part itself. The last case has a valid parent and fails on
    // its name alone.
    for (const Case& c : {Case{{.name = "arm", .parent = 5}, "\"arm\" hangs from part 5"},
                          Case{{.name = "self", .parent = 1}, "\"self\" hangs from part 1"},
                          Case{{.name = "root", .parent = 0}, "\"root\" is named twice"}}) {
        try {
            model.Add(c.part);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("\"test\""), std::string::npos);
        }
    }
    // A refused part must leave the model as it was, with just the root.
    EXPECT_EQ(model.parts().size(), 1u);
}

TEST(FigureModelTest, TheFiveCharactersLookDifferentAndStandOnTheirFeet) {
    const FigureModelLibrary& library = FigureModelLibrary::Shared();
    std::set<std::string> looks;
    for (const char* name : {"human.sam", "human.mia", "human.leo", "human.zoe", "human.kai"}) {
        const FigureModel* model = library.Find(name);
        ASSERT_NE(model, nullptr) << name;
        looks.insert(LookKey(*model));
        // Standing as modelled: soles on the ground, head at a person's height.
        const Vector3 foot = CentreOf(*model, {}, "footL");
        // The sole height scales with the figure: a model whose hips sit at 0.9 of kHipHeight
        // should have its foot at 0.036.
        EXPECT_NEAR(foot.y, 0.04f * model->parts()[0].pivot.y / HumanFigure::kHipHeight, 0.01f)
            << name;
        EXPECT_GT(CentreOf(*model, {}, "head").y, 1.5f) << name;
    }
    // Equal keys collapse in the set, so five entries mean that no two characters look the same.
    EXPECT_EQ(looks.size(), 5u);
    EXPECT_EQ(library.Find("human.nobody"), nullptr);
}

TEST(FigureModelTest, AJointCarriesEverythingBelowIt) {
    const FigureModel& human = *FigureModelLibrary::Shared().Find("human");
    const Vector3 handDown = CentreOf(human, {}, "handL");

    FigurePose raised;
    // The turn is about the x axis, which is why the hand moves forward and up but keeps its x.
    raised.Turn("upperArmL", -90.0f);  // straight out in front
    const Vector3 handOut = CentreOf(human, raised, "handL");
    EXPECT_NEAR(handOut.x, handDown.x, 1e-3f);
    EXPECT_GT(handOut.z, 0.5f);
    EXPECT_GT(handOut.y, handDown.y + 0.4f);
    // The body itself has not moved.
    EXPECT_NEAR(CentreOf(human, raised, "head").z, CentreOf(human, {}, "head").z, 1e-4f);

    FigurePose lowered;
    // The root offset moves the whole figure, so the hand drops by the same 0.5 with no joint
    // turned.
    lowered.rootOffset = {0.0f, -0.5f, 0.0f};
    EXPECT_NEAR(CentreOf(human, lowered, "handL").y, handDown.y - 0.5f, 1e-4f);
}

TEST(FigureModelTest, FromFurtherOffTheSmallPartsAreLeftOut) {
    const FigureModel& human = *FigureModelLibrary::Shared().Find("human");
    auto drawn = [&](float distance) {
        std::vector<FigureDrawItem> items;
        FigureDrawList::Append(human, {}, Matrix4x4::Identity(), items, distance);
        return items.size();
    };
    EXPECT_EQ(drawn(5.0f), human.parts().size());
    EXPECT_LT(drawn(20.0f), drawn(5.0f));  // no eyes, hands or feet
    EXPECT_LT(drawn(50.0f), drawn(20.0f));
    EXPECT_GE(drawn(500.0f), 9u);  // still hips, body, head and limbs
    // The seated driver has no legs to draw.
    const FigureModel& driver = *FigureModelLibrary::Shared().Find("human.driver");
    EXPECT_EQ(driver.Find("upperLegL"), -1);
    // Index 0 is a valid part, so found means 0 or more, not merely non-zero.
    EXPECT_GE(driver.Find("handR"), 0);
}
