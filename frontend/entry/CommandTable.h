// The command table: one object of each command class in a fixed order,
// which is the menu order and the order in which the entry asks the
// commands whether they bear a word.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <memory>
#include <vector>

// One row: the command word, its class, when the menu leaves it out, and
// the creator of its object (null while the class is not part of the
// program).
struct CommandRow {
    const char* word;
    const char* className;
    MenuRule rule;
    QelmFunction* (*create)();
};

// The 69 rows in table order.
const CommandRow* commandRows(size_t& count);

class fnResolver {
public:
    static constexpr size_t Slots = 200;

    fnResolver(char** argv, int argc) : argv(argv), argc(argc) {}

    // Stores the command while there is a free slot (the table takes it
    // over either way).
    void add(QelmFunction* command);
    size_t count() const { return commands.size(); }
    QelmFunction* at(size_t index) const { return commands[index].get(); }
    // The first command that bears `word`, or null.
    QelmFunction* find(const char* word) const;

    char** argv;
    int argc;

private:
    std::vector<std::unique_ptr<QelmFunction>> commands;
};

// Builds the table from the words the entry left (argv2, argc2).
std::unique_ptr<fnResolver> loadFunctions();

// The banner, then every listed command's menu line, then one line end.
void printBanner();
void printMenu(const fnResolver& table);
