// filerepair: the fix-ups that make a model read from an analysis file consistent, repairing
// what has one sound repair and refusing the rest.
#pragma once

#include <string>
#include <vector>

class alter;
class analysis;
class goal;
class measure;
class member;
class muf;
class tradeset;

// Runs after each section of the file has been read. A repair that changes what the file
// stored leaves one short description in repairs; damage with no sound repair (a reference
// out of range, a parent cycle) raises the stream failure (qzioerror). The fix-ups every
// reader makes (parents resolved, surplus levels trimmed, MUFs of unflagged goals dropped)
// describe nothing.
class filerepair {
public:
    explicit filerepair(analysis& a) : a(a) {}

    // After the goals: parents from the references the records left, and every goal's member
    // list made of the members whose parent it is (placeholders replaced by the members).
    void hierarchy();
    // After the alternatives: a level per measure in every alternative and a level per
    // alternative in every category.
    void levels();
    // After the preference sets: a flag per goal and measure, a SUF per measure in measure
    // order, category values per category, one MUF per flagged goal (the overall goal's
    // first), each holding exactly the members it combines.
    void set(tradeset* t);
    // After the analysis' member list: every goal and measure once.
    void members();

    std::vector<std::u16string> repairs;

private:
    void note(std::u16string text) { repairs.push_back(std::move(text)); }
    void resolveparents();
    void checkacyclic();
    void rebuildmembers(goal* g, std::vector<char>& listed,
                        const std::vector<std::vector<member*>>& children);
    void fitlevels(alter* x);
    void fitcategorylevels(measure* m);
    void fitflags(tradeset* t);
    void fitsufs(tradeset* t);
    void fitcatvals(tradeset* t);
    void fitmufs(tradeset* t);
    void onemufpergoal(tradeset* t);
    std::vector<goal*> topdown();
    void fitweights(muf* m, const std::u16string& where);
    void fitmembers(tradeset* t, muf* m, const std::u16string& where);

    analysis& a;
};
