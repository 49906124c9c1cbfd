-- The employee file: employees, education, dependants, monthly bonuses, deductions and card
-- accounts, signatories, accounting-note shares, evaluations, decisions and amendments.

create table :schema.personal (
    id serial primary key,
    nume varchar(50),
    prenume varchar(50),
    initiala varchar(5),
    cnp varchar(13),
    marca varchar(20),
    ordine numeric(10,2) default 0,
    poza text,
    starecivila boolean default false,
    nrcopii integer default 0,
    handicapat boolean default false,
    permisa boolean default false,
    permisb boolean default false,
    permisc boolean default false,
    permisd boolean default false,
    permise boolean default false,
    engleza boolean default false,
    franceza boolean default false,
    germana boolean default false,
    italiana boolean default false,
    rusa boolean default false,
    id_tip_act_identitate integer,
    seriabi varchar(10),
    numarulbi varchar(20),
    elibde varchar(100),
    elibla varchar(30),
    id_cetatenie integer,
    id_nationalitate integer,
    idlocalitate integer,
    strada varchar(100),
    nr varchar(20),
    bloc varchar(20),
    scara varchar(10),
    etaj varchar(10),
    ap varchar(10),
    sector varchar(10),
    codpostal varchar(10),
    telefon varchar(30),
    email varchar(100),
    numar_cartela varchar(30),
    numar_vestiar varchar(30),
    idsectie integer,
    idcompartiment integer,
    idformatie integer,
    id_centru_cost integer,
    id_functie integer,
    functia varchar(100),
    cor integer,
    functieconducere varchar(100),
    datafunctieconducere varchar(30),
    idcategorie integer,
    tipcadru integer default 3,
    integrare boolean default false,
    inacord boolean default false,
    tarifarlamedie boolean default false,
    bonus_dublu boolean default false,
    normaprescolar numeric(10,2) default 0,
    normaprimar numeric(10,2) default 0,
    normagimnazial numeric(10,2) default 0,
    normaliceal numeric(10,2) default 0,
    normaprofesional numeric(10,2) default 0,
    normapostliceal numeric(10,2) default 0,
    postocupat numeric(10,2) default 0,
    postplora numeric(10,2) default 0,
    postcumul numeric(10,2) default 0,
    postvacant numeric(10,2) default 0,
    dataangajarii date,
    dataplecarii date,
    venitdela varchar(100),
    plecatla varchar(100),
    tip_contract integer default 1,
    serie_contract varchar(20),
    nr_contract varchar(30),
    serie_carte varchar(20),
    nr_carte varchar(30),
    nr_itm varchar(30),
    data_itm varchar(30),
    angajatperioadadeterminata boolean default false,
    angajatextern boolean default false,
    arefunctiedebaza boolean default true,
    efunctionarpublic boolean default false,
    orepezi integer default 8,
    orenormale integer default 8,
    norma_inegala boolean default false,
    grupamunca integer default 3,
    indcs integer default 0,
    vechime_aa integer default 0,
    vechime_ll integer default 0,
    vechime_munca_aa integer default 0,
    vechime_munca_ll integer default 0,
    vechima_invatamant_aa integer default 0,
    vechime_invatamant_ll integer default 0,
    platesteimpozit boolean default true,
    platestecas boolean default true,
    platestecass boolean default true,
    platestesomaj boolean default true,
    plateste_cci boolean default true,
    plateste_fambp boolean default true,
    plateste_garantare boolean default true,
    pensionar boolean default false,
    idcasaasigurari integer,
    tip_asigurat integer default 1,
    tasca integer default 1,
    tipvenitff2 integer default 1,
    sedepuneff boolean default true
);
create index on :schema.personal (idsectie);

create table :schema.studii (
    id serial primary key,
    idpers integer,
    idrecrutat integer,
    nume varchar(150),
    specializare varchar(150),
    promotia varchar(20),
    localitate varchar(100)
);
create index on :schema.studii (idpers);

create table :schema.coasigurati (
    id serial primary key,
    idpers integer,
    nume varchar(50),
    prenume varchar(50),
    cnp varchar(13),
    idlocalitate integer,
    strada varchar(100),
    nr varchar(20),
    bloc varchar(20),
    etaj varchar(10),
    ap varchar(10),
    codpostal varchar(10),
    startintretinere date,
    stopintretinere date,
    tip integer default 2,
    esteinintretinere boolean default true,
    seraporteazalacass boolean default true
);
create index on :schema.coasigurati (idpers);

create table :schema.persoanesporuri (
    id serial primary key,
    idpers integer not null,
    idspor integer not null,
    luna integer not null,
    anul integer not null,
    procent numeric(10,4) default 0,
    suma numeric(15,2) default 0,
    nrore numeric(10,2) default 0,
    nrzile numeric(10,2) default 0,
    datamodificarii date
);
create index on :schema.persoanesporuri (anul, luna, idpers);
create index on :schema.persoanesporuri (idspor);

create table :schema.persoaneretineri (
    id serial primary key,
    idpers integer not null,
    idretinere integer not null,
    luna integer not null,
    anul integer not null,
    procent numeric(10,4) default 0,
    suma numeric(15,2) default 0,
    mandat boolean default false
);
create index on :schema.persoaneretineri (anul, luna, idpers);
create index on :schema.persoaneretineri (idretinere);

create table :schema.conturilabanci (
    id serial primary key,
    idpers integer not null,
    luna integer not null,
    anul integer not null,
    idbanca integer,
    simbol varchar(50),
    nr_cont varchar(50),
    sumalichidare numeric(15,2) default 0,
    sumaavans numeric(15,2) default 0,
    sumaprima numeric(15,2) default 0,
    sumasal13 numeric(15,2) default 0,
    sumastimulent numeric(15,2) default 0,
    avansco numeric(15,2) default 0,
    suma_pl numeric(15,2) default 0,
    suma_master numeric(15,2) default 0,
    suma_cercetare numeric(15,2) default 0,
    suma_modul numeric(15,2) default 0,
    suma_cursuri numeric(15,2) default 0,
    suma_cumul numeric(15,2) default 0,
    suma_venituri numeric(15,2) default 0
);
create index on :schema.conturilabanci (anul, luna, idpers);

create table :schema.responsabili (
    id serial primary key,
    idpers integer,
    tip integer default 0,
    functia varchar(100),
    ordine integer default 0,
    declaratie integer default 0
);

create table :schema.persoane_note (
    id serial primary key,
    idpers integer,
    idnota integer,
    procent real default 100
);

create table :schema.repartizare_centre (
    id serial primary key,
    idpers integer,
    idcentru integer,
    data_start date,
    data_sfarsit date,
    ore_start numeric(10,2),
    ore_sfarsit numeric(10,2)
);

create table :schema.criterii (
    id serial primary key,
    denumire_criteriu varchar(150)
);

create table :schema.evaluari (
    id serial primary key,
    denumire varchar(150),
    data date
);

create table :schema.evaluaricriterii (
    id serial primary key,
    idevaluare integer references :schema.evaluari (id) on delete cascade,
    idcriteriu integer references :schema.criterii (id) on delete cascade
);

create table :schema.perseval (
    id serial primary key,
    idpers integer,
    idcriteriu integer,
    data date,
    nota numeric(6,2)
);

create table :schema.posturi (
    id serial primary key,
    denumire varchar(150),
    idsectie integer,
    id_functie integer,
    numar integer default 1
);

create table :schema.personal_recrutat (
    id serial primary key,
    id_post integer,
    nume varchar(50),
    prenume varchar(50),
    cnp varchar(13),
    telefon varchar(30),
    email varchar(100),
    data date,
    observatii text
);

create table :schema.personal_decizii (
    id serial primary key,
    idpers integer,
    nr varchar(30),
    data date,
    tip integer,
    nr_dc varchar(30),
    data_dc date,
    activitate_suspendata varchar(250),
    dela date,
    panala date,
    nr_zile integer
);

create table :schema.personal_acte_aditionale (
    id serial primary key,
    idpers integer,
    data date,
    conformcu varchar(250),
    dela date,
    salariuvechi numeric(15,2),
    salariunou numeric(15,2),
    altemodificari text
);

create table :schema.categorii (
    id serial primary key,
    denumire varchar(100)
);
