/*
 * Tests the one-based, key-addressable Collection and the insertion-ordered Dictionary. Each is
 * checked through its error numbers as reported by ErrorOf. Texts joins a collection's items with
 * ";" so the order can be compared in one string.
 */
#include "platform/runtime/Collection.h"

#include <gtest/gtest.h>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dictionary.h"
#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

std::string Texts(const Collection& items) {
    std::string joined;
    for (const Variant& item : items) joined += CStr(item) + ";";
    return joined;
}

TEST(Collection, OrderedOneBasedWithCaseInsensitiveKeys) {
    Collection items;
    items.Add(Variant("b"), "KeyB");
    items.Add(Variant("d"));
    items.Add(Variant("a"), "KeyA", Variant(int32_t{1}));         // before the first
    items.Add(Variant("c"), std::nullopt, Variant::Missing(), Variant("keyb"));  // after a key, any case
    EXPECT_EQ(Texts(items), "a;b;c;d;");
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(CStr(items.Item(Variant(int32_t{2}))), "b");
    EXPECT_EQ(CStr(items.Item(Variant("KEYA"))), "a");
    EXPECT_EQ(CStr(items.Item(Variant(2.5))), "b");  // a position rounds half to even

    // Each failing action is paired with the error number it must raise. 457 is raised for a key
    // already present in any case. 5 is raised for an empty key, for giving both before and after,
    // and for an unknown key. 9 is raised for a position outside 1 to Count. 94 is raised for
    // Null.
    const std::tuple<std::function<void()>, int> errors[] = {
        {[&] { items.Add(Variant("x"), "keya"); }, 457},
        {[&] { items.Add(Variant("x"), ""); }, 5},
        {[&] { items.Add(Variant("x"), std::nullopt, Variant(int32_t{1}), Variant(int32_t{1})); }, 5},
        {[&] { items.Add(Variant("x"), std::nullopt, Variant(int32_t{9})); }, 9},
        {[&] { items.Item(Variant(int32_t{0})); }, 9},
        {[&] { items.Item(Variant(int32_t{5})); }, 9},
        {[&] { items.Item(Variant("nokey")); }, 5},
        {[&] { items.Remove(Variant("nokey")); }, 5},
        {[&] { items.Item(Variant::Null()); }, 94},
    };
    for (const auto& [action, error] : errors) EXPECT_EQ(ErrorOf(action), error);
    EXPECT_EQ(items.Count(), 4);  // failed adds leave the collection as it was

    // Removing KeyB leaves a,c,d, and positions shift, so position 1 is now a, which leaves c,d.
    items.Remove(Variant("KeyB"));
    items.Remove(Variant(int32_t{1}));
    EXPECT_EQ(Texts(items), "c;d;");
    // With neither before nor after given, Add appends at the end.
    items.Add(Variant("b"), "keyB");  // a removed key is free again
    EXPECT_EQ(Texts(items), "c;d;b;");
}

TEST(Dictionary, InsertionOrderedCaseSensitiveByDefault) {
    Dictionary apps;
    apps.Add("C:\\App\\One.exe", Variant("C:\\App\\One.exe"));
    apps.Add("c:\\app\\one.exe", Variant("lower"));  // another key: keys compare exactly
    apps.Add("B.exe", Variant(int32_t{2}));
    EXPECT_EQ(ErrorOf([&] { apps.Add("B.exe", Variant()); }), 457);
    EXPECT_EQ(apps.Count(), 3);
    EXPECT_TRUE(apps.Exists("B.exe"));
    EXPECT_FALSE(apps.Exists("b.exe"));
    EXPECT_EQ(apps.Keys(), (std::vector<std::string>{"C:\\App\\One.exe", "c:\\app\\one.exe", "B.exe"}));
    EXPECT_EQ(CStr(apps.Items()[1]), "lower");

    // Assigning through Item replaces the value while the key keeps its place in the order.
    apps.Item("B.exe") = Variant("two");
    EXPECT_EQ(CStr(apps.Item("B.exe")), "two");
    EXPECT_TRUE(apps.Item("new").IsEmpty());  // reading a missing key adds it
    EXPECT_EQ(apps.Count(), 4);

    // Removing a key leaves the order of the others unchanged.
    apps.Remove("c:\\app\\one.exe");
    EXPECT_EQ(apps.Keys(), (std::vector<std::string>{"C:\\App\\One.exe", "B.exe", "new"}));
    EXPECT_EQ(CStr(apps.Item("B.exe")), "two");
    EXPECT_EQ(ErrorOf([&] { apps.Remove("gone"); }), 5);
    apps.RemoveAll();
    EXPECT_EQ(apps.Count(), 0);
    EXPECT_FALSE(apps.Exists("B.exe"));

    // vbTextCompare makes keys compare without case, so "kEy" collides with "Key".
    Dictionary folded(vbTextCompare);
    folded.Add("Key", Variant(int32_t{1}));
    EXPECT_TRUE(folded.Exists("KEY"));
    EXPECT_EQ(ErrorOf([&] { folded.Add("kEy", Variant()); }), 457);
}

}  // namespace
}  // namespace orvex::runtime
