#include "platform/Yarn/Compiler.h"

#include <gtest/gtest.h>

namespace Platform::Yarn {
namespace {

std::shared_ptr<const Program> CompileText(const std::string& text, const std::string& file = "Test.yarn") {
    return Compile(SourceFile{file, text});
}

const Block& Body(const Program& p, const std::string& node = "Start") {
    return p.FindNode(node)->body;
}

TEST(YarnCompiler, NodesHeadersAndLines) {
    auto p = CompileText("title: Start\n"
                         "tags: intro  calm\n"
                         "colour: green\n"
                         "---\n"
                         "// a comment\n"
                         "Zuzu: Hello there! #line:hello01 #happy\n"
                         "\n"
                         "Just narration.\n"
                         "===\n"
                         "title: Other\n"
                         "---\n"
                         "Fine.\n"
                         "===\n");
    ASSERT_EQ(p->nodes.size(), 2u);
    const Node& start = *p->FindNode("Start");
    EXPECT_EQ(start.tags, (std::vector<std::string>{"intro", "calm"}));
    EXPECT_EQ(start.headers.at("colour"), "green");
    ASSERT_EQ(start.body.size(), 2u);
    const LineContent& first = start.body[0]->line;
    EXPECT_EQ(first.id, "line:hello01");
    EXPECT_EQ(first.text, "Zuzu: Hello there!");
    EXPECT_EQ(first.tags, std::vector<std::string>{"happy"});
    EXPECT_EQ(first.position.line, 6);
    // Lines without an id get one made from the file, node and order.
    EXPECT_EQ(start.body[1]->line.id, "line:Test-Start-0");
    EXPECT_EQ(start.body[1]->line.text, "Just narration.");
}

TEST(YarnCompiler, InterpolationAndEscapes) {
    auto p = CompileText("title: Start\n---\nYou have {$coins + 1} coins \\{not this\\} \\#notatag\n===\n");
    const LineContent& line = Body(*p)[0]->line;
    EXPECT_EQ(line.text, "You have {0} coins \\{not this\\} #notatag");
    ASSERT_EQ(line.substitutions.size(), 1u);
    EXPECT_EQ(line.substitutions[0]->kind, Expression::Kind::Binary);
    EXPECT_EQ(Substitute(line.text, {"5"}), "You have 5 coins {not this} #notatag");
}

TEST(YarnCompiler, OptionsWithConditionsAndIndentedBodies) {
    auto p = CompileText("title: Start\n---\n"
                         "Pick one.\n"
                         "-> Tea #line:tea\n"
                         "    Warm.\n"
                         "    -> Milk?\n"
                         "        Yes.\n"
                         "-> Coffee <<if $awake == false>> #line:coffee\n"
                         "-> Water\n"
                         "Done.\n"
                         "===\n");
    const Block& body = Body(*p);
    ASSERT_EQ(body.size(), 3u);
    const Statement& group = *body[1];
    ASSERT_EQ(group.kind, Statement::Kind::Options);
    ASSERT_EQ(group.options.size(), 3u);
    EXPECT_EQ(group.options[0].line.text, "Tea");
    EXPECT_EQ(group.options[0].body.size(), 2u); // a line and a nested option group
    EXPECT_EQ(group.options[0].body[1]->kind, Statement::Kind::Options);
    EXPECT_EQ(group.options[1].line.text, "Coffee");
    EXPECT_EQ(group.options[1].line.id, "line:coffee");
    EXPECT_NE(group.options[1].condition, nullptr);
    EXPECT_TRUE(group.options[2].body.empty());
    EXPECT_EQ(body[2]->line.text, "Done.");
}

TEST(YarnCompiler, CommandsSetIfJumpStopAndDeclare) {
    auto p = CompileText("<<declare $mood = \"calm\">>\n"
                         "title: Start\n---\n"
                         "<<declare $count = -2 as Number>>\n"
                         "<<set $count to $count + 1>>\n"
                         "<<set $count += 2>>\n"
                         "<<show Zuzu happy {$count}>> #tagged\n"
                         "<<if $count > 1>>\n"
                         "  Big.\n"
                         "<<elseif $count == 1>>\n"
                         "  One.\n"
                         "<<else>>\n"
                         "  Small.\n"
                         "<<endif>>\n"
                         "<<jump Next>>\n"
                         "===\n"
                         "title: Next\n---\n<<stop>>\n===\n");
    EXPECT_EQ(p->declarations.at("$mood"), Value("calm"));
    EXPECT_EQ(p->declarations.at("$count"), Value(-2.0f));
    const Block& body = Body(*p);
    ASSERT_EQ(body.size(), 5u);
    EXPECT_EQ(body[0]->kind, Statement::Kind::Set);
    EXPECT_EQ(body[0]->op, "=");
    EXPECT_EQ(body[1]->op, "+=");
    EXPECT_EQ(body[2]->kind, Statement::Kind::Command);
    EXPECT_EQ(body[2]->line.text, "show Zuzu happy {0}");
    EXPECT_EQ(body[2]->line.tags, std::vector<std::string>{"tagged"});
    ASSERT_EQ(body[3]->kind, Statement::Kind::If);
    EXPECT_EQ(body[3]->branches.size(), 3u);
    EXPECT_EQ(body[3]->branches[2].condition, nullptr);
    EXPECT_EQ(body[4]->kind, Statement::Kind::Jump);
    EXPECT_EQ(body[4]->target, "Next");
    EXPECT_EQ(Body(*p, "Next")[0]->kind, Statement::Kind::Stop);
}

TEST(YarnCompiler, ExpressionPrecedenceAndWordOperators) {
    auto p = CompileText("title: Start\n---\n<<if not $a or $b and 1 + 2 * 3 gte 7>>\n<<endif>>\n===\n");
    const Expression& e = *Body(*p)[0]->branches[0].condition;
    // or at the top, not binds tighter than or, and beneath or, comparison beneath and.
    ASSERT_EQ(e.op, "||");
    EXPECT_EQ(e.operands[0]->op, "!");
    const Expression& conj = *e.operands[1];
    ASSERT_EQ(conj.op, "&&");
    const Expression& cmp = *conj.operands[1];
    ASSERT_EQ(cmp.op, ">=");
    EXPECT_EQ(cmp.operands[0]->op, "+");
    EXPECT_EQ(cmp.operands[0]->operands[1]->op, "*");
}

TEST(YarnCompiler, JumpsMayNameNodesOfOtherFiles) {
    auto p = Compile({SourceFile{"A.yarn", "title: A\n---\n<<jump B>>\n===\n"},
                      SourceFile{"B.yarn", "title: B\n---\nHi.\n===\n"}});
    EXPECT_NE(p->FindNode("B"), nullptr);
}

struct ErrorCase {
    const char* name;
    const char* script;
    int line;
    int column;
    const char* fragment;
};

// A failing row prints as its name, not as the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class YarnCompileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(YarnCompileErrors, NamesFileLineAndColumn) {
    const ErrorCase& c = GetParam();
    try {
        CompileText(c.script, "Broken.yarn");
        FAIL() << "expected a compile error";
    } catch (const CompileError& e) {
        EXPECT_EQ(e.Position().file, "Broken.yarn");
        EXPECT_EQ(e.Position().line, c.line) << e.what();
        EXPECT_EQ(e.Position().column, c.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        EXPECT_TRUE(std::string(e.what()).starts_with("Broken.yarn:" + std::to_string(c.line) + ":"))
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, YarnCompileErrors,
    ::testing::Values(
        ErrorCase{"MissingTitle", "colour: red\n---\nHi.\n===\n", 2, 1, "title"},
        ErrorCase{"BadTitle", "title: 9lives\n---\nHi.\n===\n", 1, 8, "Invalid node title"},
        ErrorCase{"NoEnd", "title: Start\n---\nHi.\n", 1, 8, "no closing"},
        ErrorCase{"DuplicateNode", "title: A\n---\n===\ntitle: A\n---\n===\n", 4, 8, "already exists"},
        ErrorCase{"UnclosedCommand", "title: A\n---\n  <<wait 2\n===\n", 3, 3, "'>>'"},
        ErrorCase{"MissingEndif", "title: A\n---\n<<if true>>\nHi.\n===\n", 3, 1, "<<endif>>"},
        ErrorCase{"StrayEndif", "title: A\n---\nHi.\n<<endif>>\n===\n", 4, 1, "without a matching"},
        ErrorCase{"BadExpression", "title: A\n---\n<<if $a ==>>\n<<endif>>\n===\n", 3, 11,
                  "Expected an expression"},
        ErrorCase{"UnknownName", "title: A\n---\n<<set $a to b>>\n===\n", 3, 13, "Unknown name 'b'"},
        ErrorCase{"SetWithoutTo", "title: A\n---\n<<set $a 3>>\n===\n", 3, 10, "'to'"},
        ErrorCase{"UnterminatedText", "title: A\n---\n<<set $a to \"oops>>\n===\n", 3, 13, "Unterminated"},
        ErrorCase{"UnclosedInterpolation", "title: A\n---\nHi {$name\n===\n", 3, 4, "'}'"},
        ErrorCase{"JumpToUnknownNode", "title: A\n---\n<<jump Nowhere>>\n===\n", 3, 8,
                  "No node named 'Nowhere'"},
        ErrorCase{"DuplicateLineId", "title: A\n---\nOne #line:x1\nTwo #line:x1\n===\n", 4, 5, "used twice"},
        ErrorCase{"CommandInLine", "title: A\n---\nHi <<wave>>\n===\n", 3, 4, "line of its own"},
        ErrorCase{"TextAfterCondition", "title: A\n---\n-> Go <<if true>> later\n===\n", 3, 19,
                  "after the option"},
        ErrorCase{"DeclareNotLiteral", "title: A\n---\n<<declare $a = $b>>\n===\n", 3, 16, "initial value"},
        ErrorCase{"DeclareTwice", "<<declare $a = 1>>\n<<declare $a = 2>>\ntitle: A\n---\n===\n", 2, 11,
                  "already declared"},
        ErrorCase{"ElseWithArgument", "title: A\n---\n<<if true>>\n<<else false>>\n<<endif>>\n===\n", 4, 7,
                  "takes nothing"},
        ErrorCase{"TrailingTextAfterCommand", "title: A\n---\n<<wave>> hello\n===\n", 3, 10,
                  "after the command"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Platform::Yarn
