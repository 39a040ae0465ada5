// The base of every command: one object per command word, owned by the
// command table. The entry asks it whether it bears a word, lets it read
// its arguments once and, when they are valid, runs it once.
#pragma once

#include <cstdint>

class NexlorPlugin;

// When a command is left out of the menu (developer mode lists them all).
enum class MenuRule {
    Shown,
    Hidden,
    Type1OrMode3,
    Type1AndMode3,
    Type2,
    Type2OrMode3,
    Type2AndMode3,
    Mode3,
};

// True when the rule keeps the command out of the menu for the current
// controller classification.
bool ruleHides(MenuRule rule);

class QelmFunction {
public:
    QelmFunction() = default;
    virtual ~QelmFunction() = default;
    QelmFunction(const QelmFunction&) = delete;
    QelmFunction& operator=(const QelmFunction&) = delete;

    virtual int loadArguments(char** argv, int argc, NexlorPlugin* library);
    virtual int loadAdapterNumberArgs(char** argv, int argc);
    virtual int getAdapterNumber();
    virtual int execute(NexlorPlugin* library);
    virtual int hasName(const char* word);
    virtual void menuEntry();
    virtual void displayHelp();
    virtual int isHidden();

    void setAdapterNumber(int32_t number) { adapterNumber = number; }
    void setMenuRule(MenuRule rule) { menuRule = rule; }

protected:
    int32_t adapterNumber = -1;
    MenuRule menuRule = MenuRule::Shown;
};

// The command-line word `word` names `commandWord`, without regard to case.
int bearsWord(const char* word, const char* commandWord);
// The debug lines of the commands.
void debugArgumentsValid(const char* commandWord);
void debugExecuting(const char* commandWord);
// The menu line of a command: " WORD<padded to 24>| description\n".
void printMenuLine(const char* commandWord, const char* description, int field = 24);
