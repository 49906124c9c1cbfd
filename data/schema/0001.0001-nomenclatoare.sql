-- Nomenclatures of the company: organisation, job functions, health funds, bonus and
-- deduction types, banks, piece-work operations, places and identity documents.

create table :schema.punctelucru (
    id serial primary key,
    denumire varchar(100),
    cod varchar(20),
    cui varchar(13),
    adresa varchar(200),
    tip integer default 0,
    cont varchar(34),
    banca varchar(100)
);

create table :schema.sectii (
    id serial primary key,
    denumire varchar(100),
    tip integer default 1,
    impozit10 boolean default false,
    id_punctlucru integer,
    cod varchar(20),
    id_capitol integer,
    selectat boolean default false
);

create table :schema.compartimente (
    id serial primary key,
    idsectie integer,
    denumire varchar(100)
);
create index on :schema.compartimente (idsectie);

create table :schema.formatii (
    id serial primary key,
    idcompartiment integer,
    denumire varchar(100)
);
create index on :schema.formatii (idcompartiment);

create table :schema.trepte_ierarhice (
    id serial primary key,
    denumire varchar(100)
);

create table :schema.functii (
    id serial primary key,
    denumire varchar(150),
    conducere boolean default false,
    id_treapta integer default 1,
    dud_ref numeric(15,2) default 0,
    studii varchar(50),
    coef_min numeric(10,4),
    coef_max numeric(10,4),
    sum_min numeric(15,2),
    sum_max numeric(15,2),
    orenorma numeric(10,2),
    ordine integer,
    tip integer
);

create table :schema.casesanatate (
    id serial primary key,
    denumire varchar(100),
    abreviere varchar(20),
    sediu boolean default false,
    oras varchar(50),
    strada varchar(100),
    nr varchar(20),
    judet varchar(50),
    telefon varchar(30),
    fax varchar(30),
    reprezentant varchar(100),
    nr_contract varchar(30),
    data_contract date,
    executiv varchar(100),
    juridic varchar(100),
    casigvirat varchar(10),
    sdla numeric(15,0) default 0,
    sdta numeric(15,0) default 0,
    svla numeric(15,0) default 0,
    svta numeric(15,0) default 0
);

create table :schema.bazesporuri (
    id serial primary key,
    denumire varchar(100),
    prioritate integer default 0
);

create table :schema.sporuri (
    id serial primary key,
    denumire varchar(100),
    permanent boolean default false,
    modcalcul integer default 0,
    idbazacalcul integer,
    intralaco boolean default false,
    intralaplora boolean default false,
    intralacumul boolean default false,
    selectat boolean default false,
    innouabaza boolean default false,
    labaza2009 boolean default false,
    la_limita boolean default false,
    laminimrealizat boolean default false
);

create table :schema.bazelasporuri (
    idbaza integer not null,
    idspor integer not null,
    denumire varchar(100)
);
create index on :schema.bazelasporuri (idbaza);
create index on :schema.bazelasporuri (idspor);

create table :schema.retineri (
    id serial primary key,
    denumire varchar(100),
    edesindicat boolean default false,
    einprocent boolean default false,
    prioritate integer default 0,
    seaplicala integer default 0,
    dreptnet boolean default false,
    sepastreaza boolean default false,
    apare boolean default true,
    dinavans boolean default false
);

create table :schema.obligatii (
    id serial primary key,
    nume varchar(100),
    id_retinere integer,
    contd varchar(20),
    contc varchar(20),
    cod varchar(20),
    cont varchar(34),
    beneficiar varchar(100),
    tip integer default 0
);
create index on :schema.obligatii (id_retinere);

create table :schema.banci (
    id serial primary key,
    denumire varchar(100),
    tip_raportare integer,
    cont_banca varchar(34),
    comision numeric(15,2) default 0,
    codois varchar(20)
);

create table :schema.operatii (
    id serial primary key,
    denumire varchar(150),
    valoare numeric(15,4) default 0
);

create table :schema.tari (
    id serial primary key,
    nume varchar(100),
    cod varchar(3)
);

create table :schema.judete (
    id serial primary key,
    nume varchar(50),
    cod varchar(3),
    idtara integer
);

create table :schema.localitati (
    id serial primary key,
    nume varchar(100),
    idjudet integer,
    siruta varchar(10),
    codpostal varchar(10)
);

create table :schema.nationalitate (
    id serial primary key,
    denumire varchar(100)
);

create table :schema.cetatenii (
    id serial primary key,
    denumire varchar(100)
);

create table :schema.tip_act_identitate (
    id serial primary key,
    denumire varchar(100)
);

create table :schema.centre_cost (
    id serial primary key,
    denumire varchar(100),
    culoare varchar(20)
);

create table :schema.note (
    id serial primary key,
    cod varchar(20),
    denumire varchar(100)
);

create table :schema.temeiuri_legale (
    id serial primary key,
    denumire varchar(250)
);

create table :schema.causale (
    id serial primary key,
    prescurtare varchar(3),
    denumire varchar(100),
    codice varchar(10),
    descrizione varchar(100)
);

create table :schema.justificari (
    id serial primary key,
    idpers integer,
    luna integer,
    anul integer,
    ziua integer,
    cod varchar(10),
    denumire varchar(100)
);

create table :schema.sectii_conventii (
    id serial primary key,
    denumire varchar(100)
);
