/*
 * Checks how a module keeps its literals, types, variables and functions, with modules built by
 * hand through a fixture instead of compiled from source. Types are compared by pointer, because a
 * name in a scope is meant to stand for one handle. Several tests lean on placeholders: asking for
 * an unknown type yields an undefined one, and the later definition fills that same object, so
 * pointers taken earlier stay good. Where a definition is refused, the reported messages are
 * compared as well.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

TEST(Module, LiteralPool)
{
    TaskFixture fixture;
    ModulePrivate* m = fixture.module("m")->d();
    // Two arrays with equal text at different addresses: finding the second at index 1 shows that
    // strings are compared by content. They are writable so that the test can change one
    // afterwards.
    char one[] = "1";
    char oneAgain[] = "1";
    // The result is the literal's index in the pool. A new literal goes to the end and a known one
    // returns its old index, so indexes already handed out stay valid.
    EXPECT_EQ(m->addLiteral(Value(1.0)), 0u);
    EXPECT_EQ(m->addLiteral(Value(1.0)), 0u);
    EXPECT_EQ(m->addLiteral(Value(one)), 1u) << "num 1 and string 1 are two entries";
    EXPECT_EQ(m->addLiteral(Value(oneAgain)), 1u);
    EXPECT_EQ(m->addLiteral(Value(true)), 2u);
    EXPECT_EQ(m->addLiteral(Value(1.5)), 3u);
    EXPECT_EQ(m->findLiteral(Value(1.5)), 3u);
    // Looking up does not add: the pool still has four entries on the next line.
    EXPECT_EQ(m->findLiteral(Value(2.0)), std::nullopt);
    ASSERT_EQ(m->literals.size(), 4u);

    // the pool keeps its own copy of texts
    one[0] = '7';
    EXPECT_STREQ(m->getLiteral(1)->getString(), "1");
    EXPECT_EQ(fixture.task->modules()[0]->getLiteral(3)->getNum(), 1.5);
    EXPECT_THROW(fixture.task->modules()[0]->getLiteral(4), std::out_of_range);

    // numbers met again are found by their bits, but a NaN equals nothing and
    // minus zero has other bits than zero: each keeps entries of its own
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(m->addLiteral(Value(nan)), 4u);
    EXPECT_EQ(m->addLiteral(Value(nan)), 5u);
    EXPECT_EQ(m->addLiteral(Value(-0.0)), 6u);
    // The two zeros compare equal as numbers, so a search by value would have returned 6 here.
    EXPECT_EQ(m->addLiteral(Value(0.0)), 7u);
    EXPECT_EQ(m->addLiteral(Value(-0.0)), 6u);
    EXPECT_EQ(m->addLiteral(Value(1.5)), 3u);
}

TEST(Module, TypeCodes)
{
    TaskFixture fixture;
    Module* module = fixture.module("m");
    Type* record = module->createRecordType("pos", ModuleScope, fixture.at(1));
    struct Case {
        // Negative codes stand for the built-in types; from 0 on the code is an index into the
        // module's own types.
        std::int32_t code;
        Type* type;
    };
    const Case cases[] = {
        {-1, voidType()}, {-2, boolType()}, {-3, numType()},
        {-4, stringType()}, {-5, anyType()}, {0, record},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both directions are checked, so a code must lead to its type and that type back to the
        // same code.
        EXPECT_EQ(module->getType(c.code), c.type);
        EXPECT_EQ(module->d()->typeIndex(c.type), c.code);
    }
    // The two ends fail differently: -6 lies below the last built-in code and gives the library's
    // own error, while 1 is past the single registered type and fails as an index out of range.
    EXPECT_THROW(module->getType(-6), BaseError);
    EXPECT_THROW(module->getType(1), std::out_of_range);
    TypeList noParams;
    Type* loose = module->d()->createProtoType("void()", voidType(), &noParams, ModuleScope, Location());
    EXPECT_THROW(module->d()->typeIndex(loose), BaseError) << "not in the module scope";
}

TEST(Module, TypeRegistration)
{
    TaskFixture fixture;
    RecordingClient client;
    Module* module = fixture.module("m");
    ModulePrivate* d = module->d();

    // used before its definition: the placeholder becomes the definition
    Type* placeholder = d->findType("pos", fixture.at(1));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isUndefined());
    // Created between the first mention of pos and its definition. That pos still gets index 0 and
    // color 1 shows that the place is taken at the first mention.
    Type* other = module->createEnumType("color", ModuleScope, fixture.at(2));
    Type* record = module->createRecordType("pos", ModuleScope, fixture.at(3));
    EXPECT_EQ(record, placeholder);
    EXPECT_FALSE(record->isUndefined());
    EXPECT_TRUE(record->isRecord());
    EXPECT_EQ(record->index(), 0);
    EXPECT_EQ(other->index(), 1);
    EXPECT_EQ(module->types(), (std::vector<Type*>{record, other}));
    EXPECT_EQ(record->location().line, 3);
    // the operators were registered on the surviving handle
    EXPECT_NE(TypePrivate::findOperator(OpEq, record, record), nullptr);
    EXPECT_EQ(record->elementCount({}), 0);

    d->addRecordField(record, "x", numType(), nullptr, fixture.at(4));
    d->addRecordField(record, "ok", boolType(), nullptr, fixture.at(4));
    EXPECT_EQ(record->elementCount({}), 2);
    EXPECT_EQ(record->d()->asRecord()->fields[1]->index(), 1);
    // The member's value is 5 although it is the first one, so the text below must be found by
    // value and not by position.
    module->appendEnumMember(other, "red", 5, fixture.at(5));
    EXPECT_EQ(Value(other, 5).toString(true), "color::red");

    // a second definition is refused and reported; the first stays
    EXPECT_EQ(module->createOpaqueType("pos", ModuleScope, fixture.at(6)), nullptr);
    EXPECT_EQ(client.messages(),
              (std::vector<std::string>{"'pos' is redefined", "previous symbol is here"}));
    EXPECT_EQ(d->symbolTable()->findType("pos", false), record);
    EXPECT_EQ(module->types().size(), 2u);

    // alias of the resolved target
    Type* alias = module->createAliasType("where", record, TaskScope, fixture.at(7));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->realType(), record);
    EXPECT_EQ(d->taskScope()->findType("where", false), alias) << "task-global";
    // The record itself was defined in the module scope, so a task-global alias does not carry its
    // target's name into the task scope.
    EXPECT_EQ(d->taskScope()->findType("pos", false), nullptr);
}

TEST(Module, ArrayTypes)
{
    TaskFixture fixture;
    Module* module = fixture.module("m");
    ModulePrivate* d = module->d();
    Type* three = d->getArrayType(numType(), 3);
    // Element type and length together identify an array type: the same pair gives the same
    // handle, another length a different one.
    EXPECT_EQ(d->getArrayType(numType(), 3), three);
    EXPECT_EQ(three->name(), "NUM[3]");
    EXPECT_NE(d->getArrayType(numType(), 4), three);
    // Negative lengths mean an open array. It reports the largest signed 32-bit integer as its
    // element count, for -1 and -2 alike.
    Type* open = d->getArrayType(numType(), -2);
    EXPECT_EQ(open->elementCount({}), 2147483647);
    EXPECT_EQ(d->getArrayType(numType(), -1)->elementCount({}), 2147483647);
    EXPECT_EQ(three->elementCount({}), 3);
    EXPECT_EQ(d->taskScope()->findType("NUM[3]", false), nullptr) << "array types stay in the module";

    // a placeholder of the array's name is filled in place
    Type* placeholder = d->findType("STRING[2]", Location());
    // The array's name is built from its element and length, which is how the type waiting under
    // "STRING[2]" is met and filled.
    Type* strings = d->getArrayType(stringType(), 2);
    EXPECT_EQ(strings, placeholder);
    EXPECT_TRUE(strings->isArray());

    // Both values start with a null pointer, so allocate() has to give each its own storage from
    // the module's arena before text is read into it.
    Value a(three, nullptr);
    Value b(three, nullptr);
    a.allocate(module->arena());
    b.allocate(module->arena());
    ASSERT_TRUE(a.fromString(module->arena(), "{1, 2, 3}", true));
    ASSERT_TRUE(b.fromString(module->arena(), "{1, 2, 3}", true));
    // The storage differs, so equality has to come from comparing the elements; below, one
    // differing element is enough to break it.
    EXPECT_TRUE(a == b);
    ASSERT_TRUE(b.fromString(module->arena(), "{1, 2, 4}", true));
    EXPECT_FALSE(a == b);
    // Reading new text into b has left a as it was.
    EXPECT_EQ(a.toString(true), "{1, 2, 3}");
}

TEST(Module, FindAndImportTypes)
{
    TaskFixture fixture;
    Module* lib = fixture.module("lib");
    Module* user = fixture.module("user");
    // Defined in the task scope, which is what lets the other module find it by name.
    Type* pos = lib->createRecordType("pos", TaskScope, fixture.at(1));
    lib->d()->addRecordField(pos, "x", numType(), nullptr, fixture.at(1));

    Type* declared = user->d()->findType("pos", fixture.at(2));
    ASSERT_NE(declared, nullptr);
    // The using module does not share the library's handle: it gets an extern type of its own,
    // whose real type is the definition.
    EXPECT_EQ(declared->module(), user);
    EXPECT_EQ(declared->kind(), ExternKind);
    EXPECT_EQ(declared->realType(), pos);
    EXPECT_EQ(user->d()->findType("pos", fixture.at(3)), declared) << "declared once";

    EXPECT_EQ(user->d()->importType(pos), declared);
    Type* libArray = lib->d()->getArrayType(pos, 2);
    // Importing an array rebuilds it in the using module around that module's own declaration of
    // the element. Built-in types and types already belonging to the module come back unchanged.
    Type* imported = user->d()->importType(libArray);
    EXPECT_EQ(imported->module(), user);
    EXPECT_EQ(imported->name(), "pos[2]");
    EXPECT_EQ(imported->d()->asArray()->element, declared);
    EXPECT_EQ(user->d()->importType(numType()), numType());
    EXPECT_EQ(user->d()->importType(declared), declared);

    EXPECT_EQ(user->d()->lookupType("pos"), pos) << "extern declarations resolve to the definition";
    // Unlike findType(), this lookup leaves no placeholder behind for an unknown name; it returns
    // null.
    EXPECT_EQ(user->d()->lookupType("none"), nullptr);
}

TEST(Module, PendingAliasesAreCompletedByTheDefinition)
{
    TaskFixture fixture;
    Module* lib = fixture.module("lib");
    Module* user = fixture.module("user");
    // The false creates this module without a parse context, which decides below whether its alias
    // is completed.
    Module* loaded = fixture.module("loaded", false);
    for (Module* module : {user, loaded})
        module->d()->pendingAliases.push_back({"place", "pos", ModuleScope, fixture.at(9)});
    // Each entry gives the alias name, the awaited target, the scope and the location. All three
    // wait for pos, which no module has defined yet.
    lib->d()->pendingAliases.push_back({"local", "pos", ModuleScope, fixture.at(9)});

    Type* pos = lib->createRecordType("pos", TaskScope, fixture.at(1));
    // task-global: every compiled module's waiting alias is completed
    Type* place = user->d()->symbolTable()->findType("place", false);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isAlias());
    EXPECT_EQ(place->realType(), pos);
    // A completed alias leaves the waiting list, so a later definition cannot create it twice.
    EXPECT_TRUE(user->d()->pendingAliases.empty());
    EXPECT_NE(lib->d()->symbolTable()->findType("local", false), nullptr);
    // a module without a parse context is skipped
    EXPECT_EQ(loaded->d()->pendingAliases.size(), 1u);
    EXPECT_EQ(loaded->d()->symbolTable()->find("place", false), nullptr);

    // a module-scope definition completes only its own module
    user->d()->pendingAliases.push_back({"shade", "color", ModuleScope, fixture.at(9)});
    lib->createEnumType("color", ModuleScope, fixture.at(2));
    // The one entry left is shade: the color defined in the other module is not visible here, so
    // the alias goes on waiting.
    EXPECT_EQ(user->d()->pendingAliases.size(), 1u);
}

TEST(Module, RelativePathAndHandles)
{
    TaskFixture fixture;
    Module* module = fixture.module("m");
    EXPECT_EQ(module->d()->relativePath(), "/src/m");
    // Without a root the full path is returned; once the root is set, the part of the path that
    // matches it is cut off.
    fixture.task->d()->sourceRoot = "/src/";
    EXPECT_EQ(module->d()->relativePath(), "m");

    Var* count = module->createVar("count", CommonVar, numType(), ModuleScope, fixture.at(1));
    // A prototype with a void result and no parameters is what makes the function below count as a
    // trap.
    Type* trap = module->createProtoType("void()", voidType(), module->d()->newTypeList({}),
                                         ModuleScope, Location());
    Function* main = module->createFunction("main", trap, TaskScope, fixture.at(2));
    // The function also gets a variable of the same name. It takes variable index 1, after count,
    // while functions are numbered on their own from 0.
    Var* holder = createFunctionVar(module, main, "main", nullptr, TaskScope, fixture.at(2));
    EXPECT_EQ(module->getVar(0), count);
    EXPECT_EQ(module->getVar(1), holder);
    EXPECT_EQ(main->type(), voidType());
    EXPECT_TRUE(main->isTrap());
    EXPECT_EQ(module->getFunction(0), main);
    EXPECT_THROW(module->getFunction(1), std::out_of_range);
    EXPECT_THROW(module->getVar(2), std::out_of_range);
    EXPECT_EQ(module->findVar("count", false), count);
    EXPECT_EQ(module->findFunction("main", false), main);
    // The name exists, but as a variable, and a function lookup does not return it.
    EXPECT_EQ(module->findFunction("count", false), nullptr);
    EXPECT_EQ(module->findFunction("m::main", true), main) << "task-global under the module's name";
    EXPECT_EQ(module->d()->varIndex(holder), 1);
}

TEST(Module, SelfReferenceDoesNotLoop)
{
    TaskFixture fixture;
    RecordingClient client;
    Module* module = fixture.module("m");
    ModulePrivate* d = module->d();

    // ALIAS r r: the alias would become its own target
    Type* placeholder = d->findType("r", fixture.at(1));
    // Filling the placeholder in place would make r its own target, and following the alias to its
    // real type would never end. The refusal leaves the placeholder undefined, with itself as its
    // real type.
    EXPECT_EQ(module->createAliasType("r", placeholder, ModuleScope, fixture.at(1)), nullptr);
    EXPECT_EQ(client.messages(), std::vector<std::string>{"cycle reference"});
    EXPECT_TRUE(placeholder->isUndefined());
    EXPECT_EQ(placeholder->realType(), placeholder);

    // a prototype that names itself among its parameters
    Type* self = d->findType("self", fixture.at(2));
    TypeList* params = d->newTypeList({self});
    // The definition fills the handle that already stands in its own parameter list, so the
    // prototype now takes itself as a parameter.
    Type* proto = module->createProtoType("self", voidType(), params, ModuleScope, fixture.at(2));
    ASSERT_EQ(proto, self);
    TypeList* otherParams = d->newTypeList({proto});
    Type* other = module->createProtoType("other", voidType(), otherParams, ModuleScope, fixture.at(3));
    // Both have a void result and one parameter, which is the same handle on either side. A
    // comparison that kept descending instead of stopping at identical handles would not return.
    EXPECT_TRUE(proto->isEquivalent(other));
    EXPECT_TRUE(proto->isEquivalent(proto));
}
