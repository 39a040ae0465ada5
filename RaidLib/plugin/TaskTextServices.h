// What the library needs of the object model to hand out the running tasks
// of an object as XML text: a progress collection to fill and the text of
// a filled one, written by the model's XML writer. The object model's
// System offers it beside SystemInterface.
#pragma once

#include <string>

class ProgressCollection;

class TaskTextServices {
public:
    virtual ~TaskTextServices() = default;

    // A new, empty collection; freed with deleteProgressCollection.
    virtual ProgressCollection* newProgressCollection() const = 0;
    virtual void deleteProgressCollection(ProgressCollection* collection) const = 0;
    // "<ProgressCollection>\n", the collection's records when `withRecords`
    // and it holds any, then "\n</ProgressCollection>"; `bufferSize` gets
    // the size of the buffer the writer held the text in.
    virtual std::string progressCollectionText(const ProgressCollection& collection,
                                               bool withRecords,
                                               unsigned long& bufferSize) const = 0;
};
