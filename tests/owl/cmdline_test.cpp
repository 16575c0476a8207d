#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <owl/cmdline.h>

namespace {
std::string Tokens(const char* line) {
  static const char* const kinds[] = {"start", "name", "option", "value", "done"};
  TCmdLine cmd(line);
  std::string out;
  while (cmd.NextToken() != TCmdLine::Done) {
    if (!out.empty()) out += ' ';
    out += std::string(kinds[cmd.Kind]) + "[" + std::string(cmd.Token, cmd.TokenLen) + "]";
  }
  return out;
}

struct Case {
  const char* line;
  const char* tokens;
};

const Case kCases[] = {
    {"", ""},
    {"   \t ", ""},
    {"unregister", "name[unregister]"},
    {"-unregister", "option[unregister]"},
    {"/UNREGISTER", "option[UNREGISTER]"},
    {"--unregister", "option[unregister]"},
    {"-", "option[]"},
    {"/", "option[]"},
    {"--", "option[]"},
    {"- x", "option[] name[x]"},
    {"-out=file.txt", "option[out] value[file.txt]"},
    {"/out:file", "option[out] value[file]"},
    {"-out= next", "option[out] value[] name[next]"},
    {"-a:1 -b=2 c", "option[a] value[1] option[b] value[2] name[c]"},
    {"\"a b\" c", "name[a b] name[c]"},
    {"\"-u\"", "name[-u]"},
    {"\"\"", "name[]"},
    {"\"say \"\"hi\"\"\"", "name[say \"hi\"]"},
    {"\"open", "name[open]"},
    {"-name=\"x y\" z", "option[name] value[x y] name[z]"},
    {"C:\\dir\\file", "name[C:\\dir\\file]"},
    {"-foo -u", "option[foo] option[u]"},
    {"-unregistered -uninstall -x", "option[unregistered] option[uninstall] option[x]"},
};

TEST(CmdLine, TokensOfCommandLines) {
  for (const Case& c : kCases) EXPECT_EQ(Tokens(c.line), c.tokens) << "line: " << c.line;
}

TEST(CmdLine, StartsAtStartAndStaysDone) {
  TCmdLine cmd("-x");
  EXPECT_EQ(cmd.Kind, TCmdLine::Start);
  EXPECT_EQ(cmd.NextToken(), TCmdLine::Option);
  EXPECT_EQ(cmd.NextToken(), TCmdLine::Done);
  EXPECT_EQ(cmd.NextToken(), TCmdLine::Done);
  EXPECT_EQ(cmd.TokenLen, 0u);
}

TEST(CmdLine, TokenPointsIntoTheText) {
  TCmdLine cmd("ab -cd");
  cmd.NextToken();
  cmd.NextToken();
  EXPECT_EQ(cmd.Token, cmd.GetLine() + 4);
  EXPECT_EQ(cmd.TokenLen, 2u);
}

TEST(CmdLine, RemovingTokensLeavesTheRest) {
  TCmdLine cmd("keep -drop=v more");
  cmd.NextToken();                                  // keep
  cmd.NextToken();                                  // -drop
  EXPECT_EQ(cmd.NextToken(true), TCmdLine::Value);  // v, now right after the cut
  EXPECT_EQ(std::string(cmd.Token, cmd.TokenLen), "v");
  EXPECT_EQ(cmd.NextToken(true), TCmdLine::Name);
  EXPECT_STREQ(cmd.GetLine(), "keep  more");
  cmd.Reset();
  EXPECT_EQ(Tokens(cmd.GetLine()), "name[keep] name[more]");
}
}  // namespace
