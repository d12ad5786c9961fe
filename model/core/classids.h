// The class ids of the model library: the type tags of the analysis file and its kind tests.
#pragma once

#include <cstdint>

// Every id is part of the file format and must never change.
namespace cid {
constexpr std::uint16_t Obj = 0; // also answered by budget, which is built from 411
constexpr std::uint16_t member = 257;
constexpr std::uint16_t measure = 258;
constexpr std::uint16_t goal = 259;
constexpr std::uint16_t alter = 260;
constexpr std::uint16_t level = 261;
constexpr std::uint16_t tradeset = 263;
constexpr std::uint16_t muf = 264;
constexpr std::uint16_t trade = 265;
constexpr std::uint16_t suf = 266; // also mavahpsuf
constexpr std::uint16_t sufrng = 267;
constexpr std::uint16_t intelem = 268;    // marks an int inside a qzint record
constexpr std::uint16_t doubleelem = 269; // marks a double inside a qzvect record
constexpr std::uint16_t qzarray = 270;    // and every array without an id of its own
constexpr std::uint16_t namedclass = 272;
constexpr std::uint16_t addmuf = 278;
constexpr std::uint16_t directmuf = 279;
constexpr std::uint16_t smallkiact = 280;
constexpr std::uint16_t tradeiact = 281;
constexpr std::uint16_t probiact = 282;
constexpr std::uint16_t norm = 283;
constexpr std::uint16_t unif = 284;
constexpr std::uint16_t disc = 285;
constexpr std::uint16_t plc = 286;
constexpr std::uint16_t threept = 287;
constexpr std::uint16_t typenum = 288;
constexpr std::uint16_t QZObject = 289; // also cellref
constexpr std::uint16_t strobj = 290;
constexpr std::uint16_t category = 291;
constexpr std::uint16_t interact = 293;
constexpr std::uint16_t ratiomuf = 294;
constexpr std::uint16_t smartmuf = 295;
constexpr std::uint16_t smartermuf = 296;
constexpr std::uint16_t ahpmuf = 297;
constexpr std::uint16_t ahpsuf = 299;
constexpr std::uint16_t oldahplabsuf = 300; // no class answers it; read as an ahplabsuf
constexpr std::uint16_t cutcat = 304;
constexpr std::uint16_t cutmeas = 305;
constexpr std::uint16_t cutalt = 306;
constexpr std::uint16_t cutgoal = 307;
constexpr std::uint16_t cuttrade = 308;
constexpr std::uint16_t doublearray = 309;
constexpr std::uint16_t qzint = 310;
constexpr std::uint16_t qzvect = 311; // also qzsort
constexpr std::uint16_t intarray = 313;
constexpr std::uint16_t strvect = 314; // also strsort
constexpr std::uint16_t labellevel = 315;
constexpr std::uint16_t directsuf = 317;
constexpr std::uint16_t lprob = 318;
constexpr std::uint16_t number = 319;
constexpr std::uint16_t nvect = 320;
constexpr std::uint16_t narray = 321;
constexpr std::uint16_t grpnum = 322;
constexpr std::uint16_t appgrpinput = 323; // the application's group-input device classes
constexpr std::uint16_t appfleetwood = 324;
constexpr std::uint16_t namedgroup = 325;
constexpr std::uint16_t anongroup = 326;
constexpr std::uint16_t appdirectentry = 327;
constexpr std::uint16_t appnetworkentry = 328;
constexpr std::uint16_t grptrade = 329;
constexpr std::uint16_t analysis = 372;
constexpr std::uint16_t ahpaltsuf = 374;
constexpr std::uint16_t ahplabsuf = 375;
constexpr std::uint16_t appreplyps = 376;
constexpr std::uint16_t strarr = 377;
constexpr std::uint16_t ahparray = 382;
constexpr std::uint16_t ahpreparray = 383;
constexpr std::uint16_t mavgrpinput = 384;
constexpr std::uint16_t mavfleetwood = 385;
constexpr std::uint16_t mavnetworkentry = 386;
constexpr std::uint16_t mavdirectentry = 387;
constexpr std::uint16_t mavreplyps = 388;
constexpr std::uint16_t doubleobj = 391;
constexpr std::uint16_t intobj = 394;
constexpr std::uint16_t longobj = 399;
constexpr std::uint16_t longarr = 400;
constexpr std::uint16_t longelem = 401; // marks a 32-bit integer inside a longarr record
constexpr std::uint16_t budget = 411;   // read as a budget, though a budget answers 0
constexpr std::uint16_t Constraint = 412;
constexpr std::uint16_t scenarioBudget = 413;
constexpr std::uint16_t sensitivity = 414;
constexpr std::uint16_t Scenario = 415;
constexpr std::uint16_t Triangle = 416;
constexpr std::uint16_t multiact = 417;
constexpr std::uint16_t ViewPreference = 418;
constexpr std::uint16_t Group = 419;
constexpr std::uint16_t altConstraint = 420;
constexpr std::uint16_t grpConstraint = 421;
constexpr std::uint16_t resConstraint = 422;
constexpr std::uint16_t pctConstraint = 423;
constexpr std::uint16_t ifThenConstraint = 424;
constexpr std::uint16_t intmatrix = 425;
constexpr std::uint16_t portfolio = 427;
constexpr std::uint16_t variant = 428;
constexpr std::uint16_t variantSet = 429;
constexpr std::uint16_t Bound = 432;
constexpr std::uint16_t BoundSet = 433;
constexpr std::uint16_t BalanceSUF = 434;
constexpr std::uint16_t BalanceMUF = 435;

// The largest id the library knows.
constexpr std::uint16_t last = BalanceMUF;
} // namespace cid

// One row of the class-id table.
struct classidinfo {
    std::uint16_t id;
    const char* classes; // the classes answering the id, or what the id marks
    bool factory;        // makeobject builds an object for this id
};

// The row for an id, or null for an id the library does not know.
const classidinfo* findclassid(std::uint16_t id);

// True when the object factory builds an object for the id.
bool factorybuilds(std::uint16_t id);
