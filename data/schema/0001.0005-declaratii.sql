-- Work tables of the declarations, the budget obligations and their payment orders, the
-- social aid and civil contracts, the annual tax sheets, and the tables the program only keeps.

create table :schema.rectificari (
    id serial primary key,
    idpers integer,
    luna integer,
    anul integer,
    nume varchar(50),
    prenume varchar(50),
    numevechi varchar(50),
    prenumevechi varchar(50),
    cnpvechi varchar(13),
    tipm varchar(1),
    rectsomaj boolean default false,
    rectpensii boolean default false,
    rectsanatate boolean default false,
    rectconcedii boolean default false,
    rectfiscala boolean default false
);

create table :schema.note_cont (
    id serial primary key,
    id_oblig integer,
    id_sectie integer,
    contd varchar(20),
    contc varchar(20),
    suma numeric(15,2) default 0
);

create table :schema.note_bugetare (
    id serial primary key,
    id_capitol integer,
    denumire_capitol varchar(150),
    id_clasificatie integer,
    denumire_clasificatie varchar(150),
    cod_clasificatie varchar(30),
    contd varchar(20),
    contc varchar(20)
);

create table :schema.d100 (
    id serial primary key,
    rand integer,
    cod varchar(20),
    denumire varchar(250),
    cod_bugetar varchar(30),
    suma_datorata numeric(15,0) default 0,
    suma_deductibila numeric(15,0) default 0,
    suma_plata numeric(15,0) default 0,
    suma_recuperat numeric(15,0) default 0
);

create table :schema.d102 (like :schema.d100 including all);

create table :schema.opeuri (
    id serial primary key,
    numar varchar(20),
    zi integer,
    luna integer,
    an integer,
    suma numeric(15,2) default 0,
    beneficiar varchar(100),
    iban varchar(34),
    bic varchar(20),
    banca varchar(100),
    sucursala varchar(100),
    explicatie varchar(250),
    fv boolean default false
);

create table :schema.ajutor_social (
    id serial primary key,
    nume varchar(50),
    prenume varchar(50),
    cnp varchar(13),
    serie varchar(10),
    numar varchar(20),
    adresa varchar(250),
    suma numeric(15,0) default 0,
    plateste_sanatate boolean default true,
    procent_impozit numeric(8,4) default 0,
    idcasaasigurari integer,
    date_angajarii date
);

create table :schema.stat_social (
    id serial primary key,
    idpers integer,
    luna integer,
    anul integer,
    suma numeric(15,0) default 0,
    sanatate numeric(15,0) default 0,
    impozit numeric(15,0) default 0,
    rest numeric(15,0) default 0
);

create table :schema.coasigurati_sociali (
    id serial primary key,
    idpers integer,
    nume varchar(50),
    prenume varchar(50),
    cnp varchar(13),
    tip integer default 2
);

create table :schema.dda (
    id serial primary key,
    nume varchar(50),
    prenume varchar(50),
    cnp varchar(13),
    tip integer default 1,
    idsectie integer,
    dataangajarii date,
    platestesomaj boolean default false,
    platestepensie boolean default false,
    platestesanatate boolean default true,
    plafon_sanatate numeric(15,2) default 0,
    deducere numeric(8,4) default 0,
    procentimpozit numeric(8,4) default 16,
    cont varchar(34),
    idbanca integer,
    idcasaasigurari integer
);

create table :schema.sdda (
    id serial primary key,
    idpers integer,
    luna integer,
    anul integer,
    zile integer default 0,
    venit numeric(15,0) default 0,
    suma_card numeric(15,0) default 0,
    sumadeducere numeric(15,0) default 0,
    somaj numeric(15,0) default 0,
    cas numeric(15,0) default 0,
    cass numeric(15,0) default 0,
    impozit numeric(15,0) default 0,
    salnet numeric(15,0) default 0,
    restplata numeric(15,0) default 0
);
create index on :schema.sdda (anul, luna, idpers);

create table :schema.ff (
    id serial primary key,
    idpers integer,
    anul integer,
    tip int2,
    cod numeric(13,0),
    denumire varchar(70),
    adresa varchar(100),
    rectif varchar(1),
    data_angaj date,
    data_incet date
);

create table :schema.directoare (
    id serial primary key,
    denumire1 varchar(250),
    denumire varchar(250)
);

create table :schema.corespondente (
    id serial primary key,
    denumire varchar(100),
    descriere varchar(250),
    fluturas integer default 1
);

create table :schema.arhiva (
    id serial primary key,
    denumire varchar(250),
    data date,
    continut text
);

create table :schema.export (id serial primary key, denumire varchar(100), valoare text);
create table :schema.conturi (id serial primary key, simbol varchar(20), denumire varchar(150));
create table :schema.statii (id serial primary key, denumire varchar(100));

-- Fund declarations (unemployment, pension, health) and the single declaration's work tables.
create table :schema.cap1 (id serial primary key, luna integer, anul integer, rectificativa boolean default false, date text);
create table :schema.cap2 (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13), nume varchar(50), prenume varchar(50));
create table :schema.a11 (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.a12 (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.a3a (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.a3b (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.a3c (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.cm1 (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.cm2 (id serial primary key, luna integer, anul integer, idpers integer, cnp varchar(13));
create table :schema.opsanatate (id serial primary key, luna integer, anul integer, idcasaasigurari integer, suma numeric(15,0) default 0);
create table :schema.asigurata (id serial primary key, idpers integer, cnp varchar(13), nume varchar(50), prenume varchar(50));
create table :schema.asiguratb (id serial primary key, idpers integer, cnp varchar(13), nume varchar(50), prenume varchar(50));
create table :schema.asiguratc (id serial primary key, idpers integer, cnp varchar(13));
create table :schema.asiguratd (id serial primary key, idpers integer, cnp varchar(13));
