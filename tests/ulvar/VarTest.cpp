/*
 * Checks how variables are created, linked and found in module and task scopes. A name may first
 * exist as an undefined placeholder, an extern declaration or an alias, and each test follows how
 * it comes to refer to the real variable and its value. Functions are covered too, through the
 * variables that hold them in the task scope.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

// A later definition completes the placeholder object itself, so pointers taken while the name was
// undefined stay valid.
TEST(Var, CreateFillsAPlaceholderInPlace)
{
    TaskFixture fixture;
    Module* module = fixture.module("m");
    module->createVar("first", CommonVar, numType(), ModuleScope, fixture.at(1));
    Var* placeholder = Var::CreateUndefined(module, "speed", fixture.at(2));
    EXPECT_TRUE(placeholder->isUndefined());
    EXPECT_EQ(placeholder->type(), voidType());

    Var* speed = module->createVar("speed", PersVar, numType(), TaskScope, fixture.at(3));
    EXPECT_EQ(speed, placeholder);
    // The index was assigned when the placeholder was created, after first had taken 0, and the
    // definition keeps it.
    EXPECT_EQ(speed->index(), 1);
    EXPECT_FALSE(speed->isUndefined());
    EXPECT_TRUE(speed->isPers());
    EXPECT_EQ(speed->type(), numType());
    EXPECT_EQ(speed->location().line, 3);
    EXPECT_EQ(module->vars().size(), 2u);
    EXPECT_EQ(module->d()->taskScope()->find("speed", false), speed) << "task-global";
    EXPECT_EQ(module->d()->taskScope()->find("first", false), nullptr) << "module-local";

    RecordingClient client;
    // A second definition is reported through messages, not an exception. The call returns the
    // existing variable, whose type stays a number although a string was asked for.
    EXPECT_EQ(module->createVar("speed", CommonVar, stringType(), ModuleScope, fixture.at(4)), speed);
    EXPECT_EQ(client.messages(),
              (std::vector<std::string>{"'speed' is redefined", "previous symbol is here"}));
    EXPECT_EQ(speed->type(), numType());
    EXPECT_EQ(module->vars().size(), 2u);
}

TEST(Var, ExternAndAliasVariables)
{
    TaskFixture fixture;
    Module* lib = fixture.module("lib");
    Module* user = fixture.module("user");
    Var* speed = lib->createVar("speed", CommonVar, numType(), TaskScope, fixture.at(1));
    // Storage has to exist before the extern declaration below can show the shared 2.5 through its
    // own value().
    speed->d()->allocate();
    speed->value()->set(2.5);

    // The name is looked up across modules at creation, which works because speed was put in the
    // task scope. Type and value then come from the real variable.
    Var* declared = Var::CreateExtern(user, "speed", fixture.at(2));
    EXPECT_TRUE(declared->isExtern());
    EXPECT_FALSE(declared->isUndefined());
    EXPECT_EQ(declared->varkind(), ExternVar);
    EXPECT_EQ(declared->realVar(), speed);
    EXPECT_EQ(declared->type(), numType());
    EXPECT_EQ(declared->value()->getNum(), 2.5);
    EXPECT_EQ(user->d()->findVar("speed"), speed);
    // setting the flag, either way, makes the kind extern
    Var* common = lib->createVar("count", CommonVar, numType(), ModuleScope, fixture.at(6));
    common->setExtern(false);
    EXPECT_FALSE(common->isExtern());
    EXPECT_EQ(common->varkind(), ExternVar);

    Var* missing = Var::CreateExtern(user, "nowhere", fixture.at(3));
    EXPECT_TRUE(missing->isUndefined());
    EXPECT_EQ(missing->type(), voidType());
    // Declaring the same extern twice in one module throws, whereas redefining with createVar only
    // reports.
    EXPECT_THROW(Var::CreateExtern(user, "speed", fixture.at(4)), BaseError);

    Var* alias = user->createAliasVar("velocity", declared, ModuleScope, fixture.at(5));
    EXPECT_TRUE(alias->isAlias());
    // The alias points at a declaration that itself points at speed; realVar follows both steps.
    EXPECT_EQ(alias->realVar(), speed);
    EXPECT_EQ(alias->value(), speed->value());
    EXPECT_FALSE(alias->isAllocated()) << "its own value has no storage";
}

// A plain name is stored under its module, as m::g, unless the module has the input flag. A dotted
// name such as rec.method is its own key either way.
TEST(Var, FunctionHoldersInTheTaskScope)
{
    struct Case {
        const char* name;
        bool inputFlag;
        const char* key;
    };
    const Case cases[] = {
        {"g", false, "m::g"},
        {"g", true, "g"},
        {"rec.method", false, "rec.method"},
        {"rec.method", true, "rec.method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " input " << c.inputFlag);
        TaskFixture fixture;
        Module* module = fixture.module("m");
        // The flag has to be set before the holder is created, since it decides the key the holder
        // is registered under.
        module->d()->inputFlag = c.inputFlag;
        Type* proto = module->createProtoType("void()", voidType(), module->d()->newTypeList({}),
                                              ModuleScope, Location());
        Function* function = module->createFunction(c.name, proto, TaskScope, fixture.at(1));
        Var* holder = createFunctionVar(module, function, c.name, proto, TaskScope, fixture.at(1));
        EXPECT_EQ(module->d()->taskScope()->find(c.key, false), holder);
        EXPECT_EQ(Value::ValueToFunction(holder->value()), function);
        EXPECT_EQ(holder->type(), proto);
        EXPECT_TRUE(holder->value()->isCallable());
    }
    TaskFixture fixture;
    EXPECT_THROW(createFunctionVar(fixture.module("m"), nullptr, "f", nullptr, ModuleScope,
                                   Location()),
                 BaseError);
}
