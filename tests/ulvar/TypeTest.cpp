#include "TestSupport.h"
#include "TypeBuilder.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

TEST(Type, Builtins_AreSingletonsWithFixedShape)
{
    struct Case {
        Type* type;
        Type* exported;
        const char* name;
        std::int32_t kind;
        Scope scope;
    };
    const Case cases[] = {
        {voidType(), void_type, "VOID", VoidKind, SharedScope},
        {boolType(), bool_type, "BOOL", BoolKind, TaskScope},
        {numType(), num_type, "NUM", NumKind, TaskScope},
        {stringType(), string_type, "STRING", StringKind, TaskScope},
        {anyType(), any_type, "ANYTYPE", AnyKind, SharedScope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, c.exported);
        EXPECT_EQ(c.type->name(), c.name);
        EXPECT_STREQ(c.type->cStrName(), c.name);
        EXPECT_EQ(c.type->kind(), c.kind);
        EXPECT_EQ(c.type->scope(), c.scope);
        EXPECT_EQ(c.type->symkind(), TypeSymbol);
        EXPECT_EQ(c.type->module(), nullptr);
        EXPECT_FALSE(c.type->location().hasFile());
        EXPECT_EQ(c.type->getSymbolTypeName(), "TYPE");
    }
    EXPECT_EQ(numType(), numType());
    EXPECT_TRUE(void_type->isVoid());
    EXPECT_EQ(void_type->size(), 0);
}

TEST(Type, SizeAndAlignment_AcrossTheKinds)
{
    TaskFixture fx;
    Module* m = fx.module("main", false);
    TypeBuilder make(m);
    Type* color = make.enumeration("color", {{"red", 0}});
    Type* inner = make.record("inner", {{"e", color}, {"b", boolType()}});
    Type* numArray3 = make.array(numType(), 3);
    Type* defined = make.record("pose", {{"x", numType()}});
    Type* declared = Type::CreateExtern(m, "pose", Location());
    declared->setReal(defined);
    declared->setUndefined(false);

    struct Case {
        const char* name;
        Type* type;
        std::int32_t size;
        std::int32_t align;
    };
    const Case cases[] = {
        {"VOID", voidType(), 0, 0},
        {"BOOL", boolType(), 1, 1},
        {"NUM", numType(), 8, 8},
        {"STRING", stringType(), 8, 8},
        {"ANYTYPE", anyType(), 0, 0},
        {"opaque", make.opaque("sockdev"), 8, 8},
        {"enum", color, 4, 4},
        {"prototype", make.proto("cb", voidType(), {}), 8, 8},
        {"alias of alias of NUM", make.alias("a2", make.alias("a1", numType())), 8, 8},
        {"NUM[3]", numArray3, 24, 8},
        {"NUM[2][3]", make.array(numArray3, 2), 48, 8},
        {"NUM[*]", make.array(numType(), -1), 0, 8},
        {"NUM[]", make.array(numType(), -2), 0, 8},
        {"BOOL[5]", make.array(boolType(), 5), 5, 1},
        {"color[3]", make.array(color, 3), 12, 4},
        {"record bool num bool", make.record("r1", {{"a", boolType()}, {"b", numType()}, {"c", boolType()}}), 24, 8},
        {"record num bool", make.record("r2", {{"a", numType()}, {"b", boolType()}}), 16, 8},
        {"record bool bool", make.record("r3", {{"a", boolType()}, {"b", boolType()}}), 2, 1},
        {"record enum bool", inner, 8, 4},
        {"record bool inner", make.record("r4", {{"a", boolType()}, {"b", inner}}), 12, 4},
        {"record of arrays", make.record("r5", {{"a", boolType()}, {"b", numArray3}}), 32, 8},
        {"empty record", make.record("r6", {}), 0, 0},
        {"extern with definition", declared, 8, 8},
        {"extern without definition", Type::CreateExtern(m, "nowhere", Location()), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type->size(), c.size);
        EXPECT_EQ(c.type->align(), c.align);
    }
}

TEST(Type, RecordLayout_SetsFieldOffsets)
{
    TypeBuilder make;
    Type* color = make.enumeration("color", {});
    Type* inner = make.record("inner", {{"e", color}, {"b", boolType()}});
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Type*>> fields;
        std::vector<std::int32_t> offsets;
    };
    const std::vector<Case> cases = {
        {"bool num", {{"a", boolType()}, {"b", numType()}}, {0, 8}},
        {"num bool", {{"a", numType()}, {"b", boolType()}}, {0, 8}},
        {"bool num bool", {{"a", boolType()}, {"b", numType()}, {"c", boolType()}}, {0, 8, 16}},
        {"bool bool", {{"a", boolType()}, {"b", boolType()}}, {0, 1}},
        {"enum bool", {{"a", color}, {"b", boolType()}}, {0, 4}},
        {"bool inner bool", {{"a", boolType()}, {"b", inner}, {"c", boolType()}}, {0, 4, 12}},
        {"bool string", {{"a", boolType()}, {"b", stringType()}}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type* record = make.record(c.name, c.fields);
        record->size();
        std::vector<std::int32_t> offsets;
        for (Field* field : record->d()->asRecord()->fields)
            offsets.push_back(field->offset);
        EXPECT_EQ(offsets, c.offsets);
    }

    // The layout is computed once; fields appended later do not change it.
    Type* record = make.record("late", {{"a", numType()}});
    EXPECT_EQ(record->size(), 8);
    make.addField(record, "b", numType());
    EXPECT_EQ(record->size(), 8);
    EXPECT_EQ(record->d()->asRecord()->findField("b")->offset, 0);
    EXPECT_EQ(record->d()->asRecord()->findField("a"), record->d()->asRecord()->fields[0]);
    EXPECT_EQ(record->d()->asRecord()->findField("A"), nullptr);
}

TEST(Type, Arrays_NamesDimensionsAndLevels)
{
    TypeBuilder make;
    Type* num3 = make.array(numType(), 3);
    Type* num23 = make.array(num3, 2);
    Type* open3 = make.array(num3, -2);
    Type* any = make.array(numType(), -1);
    Type* open = make.array(numType(), -2);
    struct Case {
        Type* type;
        const char* name;
        std::int32_t dimensions;
        bool unbounded;
    };
    const Case cases[] = {
        {num3, "NUM[3]", 1, false},
        {num23, "NUM[2][3]", 2, false},
        {open3, "NUM[][3]", 0, true},
        {any, "NUM[*]", 1, true},
        {open, "NUM[]", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrayType* array = c.type->d()->asArray();
        EXPECT_EQ(c.type->name(), c.name);
        EXPECT_EQ(array->dimensions(), c.dimensions);
        EXPECT_EQ(array->isUnbounded(), c.unbounded);
        EXPECT_EQ(c.type->scope(), TaskScope);
        EXPECT_TRUE(c.type->d()->asTuple()->homogeneous);
    }
    EXPECT_TRUE(open->isOpenArray());
    EXPECT_FALSE(any->isOpenArray());
    EXPECT_EQ(num23->d()->asArray()->elementType(), numType());
    EXPECT_EQ(open3->d()->asArray()->elementType(), num3);
    EXPECT_EQ(num23->d()->asArray()->sizeAt(1), 2);
    EXPECT_EQ(num23->d()->asArray()->sizeAt(0), 2);
    EXPECT_EQ(num23->d()->asArray()->sizeAt(2), 3);
    EXPECT_THROW(num23->d()->asArray()->sizeAt(3), BaseError);
    EXPECT_EQ(ArrayType::makeName(make.alias("vec", numType()), 4), "vec[4]");
}

TEST(Type, Equivalence_AcrossTheKinds)
{
    TaskFixture fx;
    Module* lib = fx.module("lib", false);
    Module* m = fx.module("main", false);
    TypeBuilder inLib(lib);
    TypeBuilder make(m);
    Type* num3 = make.array(numType(), 3);
    Type* pose = make.record("pose", {{"x", numType()}});
    Type* poseElsewhere = inLib.record("pose", {{"y", boolType()}});
    Type* declared = Type::CreateExtern(m, "tool", Location());
    Type* tool = inLib.record("tool", {{"x", numType()}});
    declared->setReal(tool);
    Type* color = make.enumeration("color", {});

    struct Case {
        const char* name;
        Type* left;
        Type* right;
        bool expected;
    };
    const Case cases[] = {
        {"same object", numType(), numType(), true},
        {"different built-ins", boolType(), numType(), false},
        {"alias of alias", make.alias("b", make.alias("a", numType())), numType(), true},
        {"NUM[3] and NUM[*]", num3, make.array(numType(), -1), true},
        {"NUM[3] and NUM[]", num3, make.array(numType(), -2), true},
        {"NUM[3] and NUM[4]", num3, make.array(numType(), 4), false},
        {"NUM[3] and BOOL[3]", num3, make.array(boolType(), 3), false},
        {"NUM[2][3] and NUM[]", make.array(num3, 2), make.array(numType(), -2), true},
        {"NUM[2][3] and NUM[*][3]", make.array(num3, 2), make.array(num3, -1), true},
        {"NUM[2][3] and NUM[2][4]", make.array(num3, 2), make.array(make.array(numType(), 4), 2), false},
        {"records of one name in two modules", pose, poseElsewhere, true},
        {"record and alias of it", pose, make.alias("where", pose), true},
        {"enum and NUM", color, numType(), false},
        {"ANYTYPE and VOID", anyType(), voidType(), true},
        {"NUM and ANYTYPE", numType(), anyType(), true},
        {"record and ANYTYPE", pose, anyType(), true},
        {"extern declaration and definition", declared, tool, true},
        {"prototypes of one signature",
         make.proto("p1", numType(), {numType(), boolType()}),
         make.proto("p2", make.alias("n", numType()), {numType(), boolType()}), true},
        {"prototypes with another parameter", make.proto("p3", numType(), {numType()}),
         make.proto("p4", numType(), {stringType()}), false},
        {"prototypes with more parameters", make.proto("p5", numType(), {numType()}),
         make.proto("p6", numType(), {numType(), numType()}), false},
        {"prototypes with another result", make.proto("p7", numType(), {}),
         make.proto("p8", voidType(), {}), false},
        {"prototype and record of one name", make.proto("pose", voidType(), {}), pose, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left->isEquivalent(c.right), c.expected);
        EXPECT_EQ(c.right->isEquivalent(c.left), c.expected);
    }
    EXPECT_THROW(numType()->isEquivalent(nullptr), BaseError);
    Type withoutList("p", m, voidType(), nullptr, ModuleScope, Location());
    EXPECT_THROW(withoutList.isEquivalent(make.proto("q", voidType(), {})), BaseError);
}

TEST(Type, RecursionCheck_ReportsCircularFields)
{
    RecordingClient client;
    TaskFixture fx;
    Module* m = fx.module("main");
    TypeBuilder make(m);

    // R with a field f of type R, found when the module's symbols are resolved
    Type* r = make.record("R", {}, fx.at(1));
    make.addField(r, "f", r, fx.at(2));
    m->d()->symbolTable()->addSymbol("R", r);
    EXPECT_FALSE(m->d()->symbolTable()->resolveUndefined(true));
    ASSERT_EQ(client.reported.size(), 2u);
    EXPECT_EQ(client.reported[0].message, "field's type 'R' is circularly included");
    EXPECT_EQ(client.reported[0].location.line, 2);
    EXPECT_EQ(client.reported[1].message, "previous symbol is here");
    EXPECT_EQ(client.reported[1].location.line, 1);
    client.reported.clear();

    // A { x: B } and B, whose field y of type A is being added
    Type* a = make.record("A", {}, fx.at(10));
    Type* b = make.record("B", {}, fx.at(20));
    make.addField(a, "x", b, fx.at(11));
    EXPECT_TRUE(a->d()->asRecord()->checkRecursive(b));
    ASSERT_EQ(client.reported.size(), 2u);
    EXPECT_EQ(client.reported[0].message, "field's type 'B' is circularly included");
    EXPECT_EQ(client.reported[0].location.line, 11);
    EXPECT_EQ(client.reported[1].location.line, 20);
    client.reported.clear();

    // nested records without a cycle pass, also when reached twice
    Type* leaf = make.record("leaf", {{"v", numType()}});
    Type* both = make.record("both", {{"l1", leaf}, {"l2", leaf}});
    EXPECT_FALSE(both->d()->asRecord()->checkRecursive(both));

    // a cycle that passes neither record (only possible in broken compiled files)
    Type* c = make.record("C", {}, fx.at(30));
    Type* d = make.record("D", {}, fx.at(40));
    make.addField(c, "toD", d);
    make.addField(d, "toC", c);
    Type* top = make.record("top", {{"c", c}});
    EXPECT_TRUE(top->d()->asRecord()->checkRecursive(top));
    EXPECT_EQ(client.messages(), std::vector<std::string>{"field's type 'C' is circularly included"});
}

TEST(Type, Factory_PlaceholderBecomesPrototypeInPlace)
{
    RecordingClient client;
    TaskFixture fx;
    Module* m = fx.module("main");
    Type* first = Type::CreateUndefined(m, "other", fx.at(1));
    Type* placeholder = Type::CreateUndefined(m, "T", fx.at(2));
    ASSERT_EQ(placeholder->index(), 1);
    EXPECT_TRUE(placeholder->isUndefined());
    EXPECT_EQ(placeholder->kind(), VoidKind);
    EXPECT_EQ(placeholder->scope(), ModuleScope);

    TypeList params{numType()};
    Type* proto = Type::CreateProto(m, "T", voidType(), &params, ModuleScope, fx.at(5));
    EXPECT_EQ(proto, placeholder);
    EXPECT_EQ(proto->kind(), ProtoKind);
    EXPECT_EQ(proto->index(), 1);
    EXPECT_FALSE(proto->isUndefined());
    EXPECT_EQ(proto->location().line, 5);
    EXPECT_EQ(m->types(), (std::vector<Type*>{first, placeholder}));
    EXPECT_EQ(m->d()->symbolTable()->findType("T", false), placeholder);

    // a second definition answers the existing type and reports nothing
    TypeList none;
    EXPECT_EQ(Type::CreateProto(m, "T", numType(), &none, ModuleScope, fx.at(9)), placeholder);
    Type* fresh = Type::CreateProto(m, "U", numType(), &none, ModuleScope, fx.at(9));
    EXPECT_EQ(fresh->index(), 2);
    EXPECT_FALSE(fresh->isVoidProtoWithoutParams());
    EXPECT_TRUE(proto->isProto());
    EXPECT_TRUE(client.reported.empty());
}

TEST(Type, Factory_ExternDeclarations)
{
    RecordingClient client;
    TaskFixture fx;
    Module* lib = fx.module("lib");
    Module* m = fx.module("main");
    TypeBuilder make(lib);
    Type* pose = make.record("pose", {{"x", numType()}, {"y", numType()}}, fx.at(1));
    pose->setScope(TaskScope);
    fx.task->d()->scope->addSymbol("pose", pose);

    Type* declared = Type::CreateExtern(m, "pose", fx.at(3));
    EXPECT_EQ(declared->kind(), ExternKind);
    EXPECT_TRUE(declared->isExtern());
    EXPECT_FALSE(declared->isUndefined());
    EXPECT_EQ(declared->realType(), pose);
    EXPECT_TRUE(declared->isRecord());
    EXPECT_EQ(declared->size(), 16);
    EXPECT_EQ(m->types().back(), declared);

    Type* unknown = Type::CreateExtern(m, "ghost", fx.at(4));
    EXPECT_EQ(unknown->kind(), ExternKind);
    EXPECT_TRUE(unknown->isUndefined());
    EXPECT_EQ(unknown->realType(), unknown);

    // a placeholder becomes the declaration
    Type* placeholder = Type::CreateUndefined(m, "later", fx.at(5));
    EXPECT_EQ(Type::CreateExtern(m, "later", fx.at(6)), placeholder);
    EXPECT_EQ(placeholder->kind(), ExternKind);
    EXPECT_EQ(placeholder->location().line, 6);

    // a name already defined in the module is an internal error
    EXPECT_THROW(Type::CreateExtern(m, "pose", fx.at(7)), BaseError);

    placeholder->setExtern(false);
    EXPECT_FALSE(placeholder->isExtern());
    EXPECT_EQ(placeholder->kind(), ExternKind);
    EXPECT_TRUE(client.reported.empty());
}

TEST(Type, QueriesAndInternalErrors)
{
    TypeBuilder make;
    Type* signal = make.opaque("signaldi");
    const struct {
        Type* type;
        bool expected;
    } signals[] = {
        {signal, true},
        {make.alias("di", make.opaque("SIGNALgo")), true},
        {make.opaque("sig"), false},
        {make.opaque("Signal"), false},
        {numType(), false},
    };
    for (const auto& c : signals) {
        SCOPED_TRACE(c.type->name());
        EXPECT_EQ(c.type->isSignal(), c.expected);
    }

    Field field(nullptr, "x", numType(), Location());
    EXPECT_EQ(field.getSymbolTypeName(), "DATA");
    EXPECT_EQ(field.symkind(), FieldSymbol);
    EXPECT_EQ(field.scope(), ModuleScope);

    Type* alias = make.alias("n", numType());
    EXPECT_TRUE(alias->isAlias());
    EXPECT_TRUE(alias->isNum());
    EXPECT_FALSE(numType()->isAggregate());
    EXPECT_TRUE(make.proto("trap", voidType(), {})->isVoidProtoWithoutParams());

    for (std::int32_t kind : {6, 9, 10, 11, 12, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(Type(kind, "x", nullptr, ModuleScope, Location()), BaseError);
    }
    EXPECT_THROW(numType()->d()->asRecord(), BaseError);

    // shapes that only a broken compiled file can carry fail cleanly
    Type* self = make.record("self", {});
    make.addField(self, "again", self);
    EXPECT_THROW(self->size(), BaseError);
    EXPECT_THROW(self->align(), BaseError);
    EXPECT_THROW(make.array(numType(), 300000000)->size(), BaseError);
    Type* loopA = make.alias("loopA", numType());
    Type* loopB = make.alias("loopB", loopA);
    loopA->setReal(loopB);
    EXPECT_THROW(loopA->realType(), BaseError);
    EXPECT_THROW(numType()->d()->asTuple(), BaseError);
    EXPECT_EQ(make.alias("e", make.enumeration("color", {}))->d()->asEnum()->members.size(), 0u);
}
